/*
 * Builds the frame's small dialogs and paints the toolbar and About pictures with QPainter instead
 * of loading image files. MessageWindow shows centred text with one OK button, and AboutWindow
 * lays out a picture, version lines and a close button, then closes itself once it loses
 * activation. HelpWindow loads an HTML file from the resource folder and shows a notice in its
 * place if the file cannot be read. modePicture and aboutPicture both draw a keyboard with the
 * shared keyboardShape helper.
 */
#include "shell/ui/frame_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogues/name_files.h"
#include "library/cubase_script.h"
#include "memory/file_io.h"
#include "memory/startup.h"

namespace melkora {

MessageWindow::MessageWindow(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName("MeSBOX");
    setWindowTitle(QApplication::applicationName());
    text_ = new QLabel(text, this);
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    text_->setMinimumWidth(260);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    // Being both default and auto-default, the OK button answers Enter as soon as the box opens.
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->setSpacing(14);
    layout->addWidget(text_);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

// No separator is added between "Melkora" and VersionText(), so any space comes from VersionText
// itself.
QString AboutWindow::versionLine() { return "Melkora" + QString::fromStdString(VersionText()); }

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("help");
    setWindowTitle("   About...");
    // MainWindow::showAbout creates a new AboutWindow on every call; deleting on close keeps these
    // windows from piling up.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* picture = new QLabel(this);
    picture->setPixmap(aboutPicture(72));
    auto* name = new QLabel(versionLine(), this);
    QFont big = name->font();
    // The name is drawn 1.4 times the label's default size, for example 10 pt becomes 14 pt, and
    // in bold.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    name->setFont(big);
    auto* lines = new QLabel(
        "Editor and librarian for the Roland XV-88 and XV-3080.\n"
        "Made by the Melkora developers.\n"
        "Questions and reports: the " + QString::fromUtf8(ProjectName.data(), ProjectName.size()) + " project page.",
        this);
    // The program's full version (with the git description of its build),
    // as the program sets it at start.
    auto* build = new QLabel("Version " + QCoreApplication::applicationVersion(), this);
    build->setObjectName("programVersion");
    build->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With no application version set, the line is hidden rather than showing a bare "Version ".
    build->setVisible(!QCoreApplication::applicationVersion().isEmpty());
    auto* close = new QPushButton("Close", this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(build);
    text->addWidget(lines);
    text->addStretch();
    text->addWidget(close, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 12);
    row->setSpacing(16);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(text);
}

// wasActive_ keeps the window open through any deactivation that arrives before it first becomes
// active. After it has been active once, any loss of activation closes it, and WA_DeleteOnClose
// then deletes it.
void AboutWindow::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    if (isActiveWindow())
        wasActive_ = true;
    else if (wasActive_)
        close();
}

QString HelpWindow::helpFile() {
    // Appends help/melkora.html to DefaultResourceFolder() and converts the result to a QString.
    return QString::fromStdString((DefaultResourceFolder() / "help" / "melkora.html").string());
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("HelpWindow");
    setWindowTitle("Melkora Help");
    browser_ = new QTextBrowser(this);
    // Clicked external links are not handed on to the desktop's web browser.
    browser_->setOpenExternalLinks(false);
    const QString path = helpFile();
    // Read as every text file is: a regular file only, and not without end.
    if (const auto text = ReadTextFile(path.toStdString()))
        browser_->setHtml(QString::fromStdString(*text));
    else
        browser_->setPlainText("The help text " + path + " was not found.");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 560);
}

namespace {
// Draws a light rectangle split into five white keys by four lines. Three black keys, each 0.6 of
// a key wide and 58% of the height, sit centred on key boundaries 1, 2 and 4. For a width of 50, a
// key is 10 wide, so the first black key spans x 7 to 13 from the left edge.
void keyboardShape(QPainter& p, QRectF r) {
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(r);
    const double w = r.width() / 5;
    for (int i = 1; i < 5; ++i) p.drawLine(QPointF(r.left() + i * w, r.top()), QPointF(r.left() + i * w, r.bottom()));
    p.setBrush(QColor(20, 20, 20));
    for (int i : {1, 2, 4}) p.drawRect(QRectF(r.left() + i * w - w * 0.3, r.top(), w * 0.6, r.height() * 0.58));
}
}  // namespace

// The face colour uses mode & 3, so any int selects one of the four colours. The switch tests the
// unmasked value, though: only 1, 2 and 3 draw their own figures, and every other value draws the
// system sliders.
QPixmap modePicture(int mode, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QColor face[4] = {QColor(90, 100, 120), QColor(40, 110, 150), QColor(150, 90, 30), QColor(110, 60, 130)};
    p.setPen(Qt::NoPen);
    p.setBrush(face[mode & 3]);
    p.drawRoundedRect(QRectF(1, 1, s - 2, s - 2), s * 0.15, s * 0.15);
    // Outlines scale with the picture: at size 64 the pen is 4 pixels wide.
    p.setPen(QPen(Qt::white, s / 16));
    p.setBrush(Qt::NoBrush);
    switch (mode) {
        case 1:  // performance: a stack of parts
            for (int i = 0; i < 3; ++i) {
                const QRectF bar(s * 0.2, s * (0.22 + i * 0.2), s * 0.6, s * 0.12);
                p.fillRect(bar, Qt::white);
            }
            // A thin bar under the three part bars, at 82% of the height.
            p.fillRect(QRectF(s * 0.2, s * 0.82, s * 0.6, s * 0.04), Qt::white);
            break;
        case 2:  // patch: one keyboard
            keyboardShape(p, QRectF(s * 0.16, s * 0.3, s * 0.68, s * 0.42));
            break;
        case 3: {  // rhythm: a drum
            p.drawEllipse(QRectF(s * 0.2, s * 0.25, s * 0.6, s * 0.2));
            p.drawLine(QPointF(s * 0.2, s * 0.35), QPointF(s * 0.2, s * 0.68));
            p.drawLine(QPointF(s * 0.8, s * 0.35), QPointF(s * 0.8, s * 0.68));
            QPainterPath bottom;
            bottom.moveTo(s * 0.2, s * 0.68);
            bottom.quadTo(s * 0.5, s * 0.84, s * 0.8, s * 0.68);
            p.drawPath(bottom);
            // Two diagonal lines above the drum's head.
            p.drawLine(QPointF(s * 0.3, s * 0.12), QPointF(s * 0.48, s * 0.32));
            p.drawLine(QPointF(s * 0.7, s * 0.12), QPointF(s * 0.52, s * 0.32));
            break;
        }
        default:  // system: sliders of a setup panel
            for (int i = 0; i < 3; ++i) {
                const double x = s * (0.28 + i * 0.22);
                p.drawLine(QPointF(x, s * 0.2), QPointF(x, s * 0.8));
                // The knob heights come from (i*37)%4, which gives 0, 1 and 2 for the three
                // sliders. The knobs therefore sit at 0.35, 0.47 and 0.59 of the size.
                const double y = s * (0.35 + ((i * 37) % 4) * 0.12);
                p.fillRect(QRectF(x - s * 0.08, y - s * 0.05, s * 0.16, s * 0.1), Qt::white);
            }
            break;
    }
    return pm;
}

// The About picture: a rounded square with a vertical gradient, the shared keyboard in its lower
// half, and the text "XV" above it.
QPixmap aboutPicture(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, QColor(40, 110, 150));
    g.setColorAt(1, QColor(15, 40, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
    keyboardShape(p, QRectF(size * 0.14, size * 0.5, size * 0.72, size * 0.32));
    QFont f;
    f.setBold(true);
    // The text height is a quarter of the picture, so the 72-pixel About picture uses 18-pixel
    // letters.
    f.setPixelSize(size / 4);
    p.setFont(f);
    p.setPen(QColor(0, 255, 255));
    p.drawText(QRectF(0, size * 0.1, size, size * 0.36), Qt::AlignCenter, "XV");
    return pm;
}

}  // namespace melkora
