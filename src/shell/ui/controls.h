// The control kit every window is built from: parameter sliders, value
// panels, push-button panels, one-of-many groups, the grid with its cell
// highlight, a panelled status bar and the transfer progress bar. Positions
// in declarations are twips (15 twips to a pixel).
#pragma once

#include <QColor>
#include <QLabel>
#include <QObject>
#include <QProgressBar>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace melkora {

// A menu entry for a list text: a value the list leaves unnamed reads "-No Assign-".
QString MenuEntryText(const std::string& text);

constexpr int TwipsPerPixel = 15;
constexpr int px(int twips) { return twips / TwipsPerPixel; }

namespace colours {
inline const QColor GroupMember{0, 192, 192};
inline const QColor GroupChosen{0, 255, 255};
inline const QColor CellBack{0, 0, 0};
inline const QColor CellText{255, 224, 192};
inline const QColor CellBackEntered{128, 64, 0};
inline const QColor CellTextEntered{0, 255, 255};
inline const QColor PanelBack{24, 32, 40};
}  // namespace colours

// An integer parameter slider. Value changes are reported as edits unless the
// shared display-in-progress flag is set (the window is being filled). Up and
// Down change the value by one at once; a horizontal slider also answers
// Left, Right, Page Up, Page Down, Home and End. Every other key is left to
// the window (and so reaches the keyboard player); the slider itself never
// reacts to typed characters.
class ParamSlider : public QSlider {
    Q_OBJECT
public:
    ParamSlider(Qt::Orientation orientation, const bool* displayFlag, QWidget* parent = nullptr);
    int offset() const { return offset_; }
    void setOffset(int offset) { offset_ = offset; }
    // Sets the value without reporting an edit.
    void show(int value);

signals:
    void edited(int value);
    void rightPressed();
    void released();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    const bool* displayFlag_;
    int offset_ = -1;
    bool quiet_ = false;
};

// A sunken panel that displays a value; a click on it is reported.
class ValuePanel : public QLabel {
    Q_OBJECT
public:
    explicit ValuePanel(QWidget* parent = nullptr);
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A panel used as a push button: inset while the mouse is down on it, raised
// again on release; the action runs on click. Can also be a member of a
// one-of-many group (selected state and colour).
class PushPanel : public QLabel {
    Q_OBJECT
public:
    enum Bevel { Inset = 1, Raised = 2 };
    explicit PushPanel(const QString& caption, QWidget* parent = nullptr);
    int bevel() const { return bevel_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    void setForeground(const QColor& colour);
    QColor foreground() const;

signals:
    void pressed(int button);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void setBevel(int bevel);
    int bevel_ = Raised;
    bool selected_ = false;
};

// One-of-many panels: choosing a member greys the others and lights it.
class OptionGroup : public QObject {
    Q_OBJECT
public:
    explicit OptionGroup(QObject* parent = nullptr) : QObject(parent) {}
    void add(PushPanel* member);
    void choose(int index);
    int chosen() const;
    PushPanel* member(int index) const { return members_.at(index); }
    int size() const { return static_cast<int>(members_.size()); }
signals:
    void chosenChanged(int index);

private:
    std::vector<PushPanel*> members_;
};

// Lists of names and parameters. The current cell is highlighted; leaving a
// cell restores the normal colours. The first file dropped on it is reported.
class Grid : public QTableWidget {
    Q_OBJECT
public:
    Grid(int rows, int cols, QWidget* parent = nullptr);
    // Text of a cell, creating the cell when needed.
    void setCellText(int row, int col, const QString& text);
    QString cellText(int row, int col) const;
signals:
    void enterCell(int row, int col);
    void leaveCell(int row, int col);
    void fileDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void paintCell(int row, int col, const QColor& back, const QColor& text);
};

// A one-line label for texts that may be longer than the label is wide: such
// a text is shown elided in the middle, and the whole text is the tool tip.
// The label never asks for more room than its minimum width.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr) : QLabel(parent) { setTextFormat(Qt::PlainText); }
    void setFullText(const QString& text);
    QString fullText() const { return full_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void elide();
    QString full_;
};

// A status bar of numbered panels (1-based) with an optional simple text.
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // Widths in pixels; 0 stretches.
    PanelStatusBar(std::span<const int> widths, QWidget* parent = nullptr);
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    QLabel* panel(int panel) const;
    void setSimpleText(const QString& text);

private:
    std::vector<QLabel*> panels_;
};

// Progress of a receive or transmit; values outside 0..max are pinned.
class TransferProgress : public QProgressBar {
    Q_OBJECT
public:
    explicit TransferProgress(QWidget* parent = nullptr);
    void setMax(int max) { setMaximum(std::max(1, max)); }
    void setProgress(int value) { setValue(std::clamp(value, minimum(), maximum())); }
};

// ---- declarations ----------------------------------------------------------

enum class ControlKind { VSlider, HSlider, Value, Caption };

// One control of a parameter block: what it is, which offset it shows, its
// range and its place (twips).
struct ControlDecl {
    ControlKind kind;
    int offset;
    int minimum = 0;
    int maximum = 127;
    int left = 0, top = 0, width = 0, height = 0;
    const char* caption = "";
    int ticks = 0;  // tick marks on a slider (0: none)
};

// The controls of one parameter block on a window, built from declarations
// and bound by offset. A slider change calls `apply(offset, value)`; a click
// on a value panel cycles the slider of the same offset (SetValueCycle).
class ControlSheet : public QObject {
    Q_OBJECT
public:
    using Apply = std::function<void(int offset, int value)>;
    ControlSheet(QWidget* parent, const bool* displayFlag, Apply apply);

    void build(std::span<const ControlDecl> decls);
    ParamSlider* slider(int offset) const;
    ValuePanel* valuePanel(int offset) const;
    QLabel* caption(int offset) const;
    // Shows a stored value without sending it: slider position and value text.
    void show(int offset, int value, const QString& text);
    void setText(int offset, const QString& text);

private:
    QWidget* parent_;
    const bool* displayFlag_;
    Apply apply_;
    std::map<int, ParamSlider*> sliders_;
    std::map<int, ValuePanel*> values_;
    std::map<int, QLabel*> captions_;
};

// Value-label click on a slider: the slider moves to its next value of the
// minimum -> middle -> maximum cycle; its own change handling sends the edit.
void SetValueCycle(QSlider* slider);

}  // namespace melkora
