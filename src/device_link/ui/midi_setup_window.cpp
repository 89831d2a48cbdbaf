/*
 * Builds the MIDI setup window and ties it to the editor's MidiSetup model. Each user choice is
 * written into editor_.midi. Clicks that change the port state call refresh, which rebuilds every
 * control from the model with signals blocked, so the refill does not echo back. The window
 * registers as a view listener in its constructor and is removed in the destructor, which also
 * unloads the ports. attach places it hidden in an MDI sub-window that showWindow brings up, and
 * Load installs the event-loop poster before the model loads its ports.
 */
#include "device_link/ui/midi_setup_window.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "shell/editor.h"

namespace melkora {

// A queued call on the application object runs work on a later pass of the Qt event loop, on the
// application's thread. Without an application instance the work is dropped.
void PostToQtLoop(std::function<void()> work) {
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

namespace {

// The label text is Latin-1; the object name is set only when one is given.
QLabel* Text(const char* text, QWidget* parent, const char* name = nullptr) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    if (name) l->setObjectName(name);
    return l;
}

}  // namespace

MidiSetupWindow::MidiSetupWindow(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName("MIDI_IOI");
    setWindowTitle(" Midi Setup ");

    auto* heading = Text("Midi Port Access", this, "LabAccess");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    cbi = new QComboBox(this);
    cbi->setObjectName("cbi");
    cbi->setToolTip("Select MIDI port which will receive data ");
    cbo = new QComboBox(this);
    cbo->setObjectName("cbo");
    cbo->setToolTip("Select MIDI port which will transmit data");
    for (QComboBox* c : {cbi, cbo}) c->setMinimumWidth(260);

    auto* ports = new QGridLayout;
    ports->addWidget(Text("MIDI In ", this, "LabIn"), 0, 0);
    ports->addWidget(cbi, 0, 1);
    ports->addWidget(Text("MIDI Out ", this, "LabOut"), 1, 0);
    ports->addWidget(cbo, 1, 1);
    ports->setColumnStretch(1, 1);

    auto* kbdFrame = new QGroupBox("MIDI IN (Keyboard Controller) ", this);
    kbdFrame->setObjectName("FrameKbd");
    cbk = new QComboBox(kbdFrame);
    cbk->setObjectName("cbk");
    cbk->setToolTip("Select MIDI port from which Editor will remap keyboard data (for auditioning)");
    cbk->setMinimumWidth(260);
    ChKbd = new QCheckBox("Activate", kbdFrame);
    ChKbd->setObjectName("ChKbd");
    ChKbd->setToolTip("Enable remapping of keybaord data to the XV");
    CheckThru = new QCheckBox("Midi Channel Thru", kbdFrame);
    CheckThru->setObjectName("CheckThru");
    auto* kbdLayout = new QVBoxLayout(kbdFrame);
    kbdLayout->addWidget(cbk);
    auto* checks = new QHBoxLayout;
    checks->addWidget(ChKbd);
    checks->addWidget(CheckThru);
    checks->addStretch(1);
    kbdLayout->addLayout(checks);

    auto button = [this](const char* text, const char* name, const char* tip) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(name);
        b->setToolTip(QString::fromLatin1(tip));
        b->setAutoDefault(false);
        return b;
    };
    Enable_IO = button("Enable ", "Enable_IO", "Enable Melkora to access the MIDI port");
    Disable_IO = button("Disable", "Disable_IO", "Release the MIDI port (for use by non-multitasking MIDI software)");
    Test_IO = button("TEST", "Test_IO", "Sends a device inquiry to the XV. Reply includes OS rev.");
    Exit_IO = button("Close", "Exit_IO", "Closes this window");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Enable_IO, Disable_IO, Test_IO, Exit_IO}) buttons->addWidget(b);

    auto* important = Text("IMPORTANT: For XV to communicate with Melkora:", this, "LabImportant");
    important->setFont(bold);
    auto* hint = Text("System MIDI :  Receive Sw =ON;  MIDI Tx - EditData=ON;    Utility Protect - System Exclusive Protect Sw=OFF",
                      this, "LabHint");
    hint->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(ports);
    layout->addWidget(kbdFrame);
    layout->addLayout(buttons);
    layout->addWidget(important);
    layout->addWidget(hint);

    // activated fires only on a user choice, not on setCurrentIndex, so refresh never writes back
    // into the model.
    connect(cbi, &QComboBox::activated, this, [this](int i) { editor_.midi.cbi = i; });
    connect(cbo, &QComboBox::activated, this, [this](int i) { editor_.midi.cbo = i; });
    connect(cbk, &QComboBox::activated, this, [this](int i) { editor_.midi.cbk = i; });
    // clicked, unlike toggled, fires only for the user; refresh follows because activating can
    // change the model's state.
    connect(ChKbd, &QCheckBox::clicked, this, [this](bool on) {
        editor_.midi.ActivateClicked(on);
        refresh();
    });
    // Thru changes only the model's flag, so no refresh is needed here.
    connect(CheckThru, &QCheckBox::clicked, this, [this](bool on) { editor_.midi.ThruClicked(on); });
    connect(Enable_IO, &QPushButton::clicked, this, [this] {
        editor_.midi.EnableClicked();
        refresh();
    });
    connect(Disable_IO, &QPushButton::clicked, this, [this] {
        editor_.midi.DisableClicked();
        refresh();
    });
    // The reply's title arrives later through setupTitle.
    connect(Test_IO, &QPushButton::clicked, this, [this] { editor_.midi.TestClicked(); });
    connect(Exit_IO, &QPushButton::clicked, this, [this] {
        // Close only hides the sub-window; without one the button does nothing.
        if (sub_) sub_->hide();
    });

    // As a listener this window receives setupTitle calls, such as the title DeviceInq sets.
    editor_.events.add(this);
    // Wide enough for the title of an answering instrument with its icon and close button.
    layout->addStrut(QFontMetrics(font()).horizontalAdvance(
                         QStringLiteral("MIDI OK - Roland XV-5080, Soft Ver.01.00 *** Dev. ID: 17")) + 100);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MidiSetupWindow::attach(QMdiSubWindow* sub) {
    sub_ = sub;
    if (!sub_) return;
    // Dialog flags give the frame only a title and a close button.
    sub_->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub_->setWindowTitle(windowTitle());
    if (QMdiArea* area = sub_->mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            // A null window (the area losing focus) or another sub-window is ignored, as is
            // activation while hidden.
            if (w && w == sub_ && sub_->isVisible()) editor_.midi.WindowActivated();
        });
    // Sized to the fixed layout, then kept hidden until showWindow.
    sub_->adjustSize();
    sub_->hide();
}

void MidiSetupWindow::Load() {
    // MIDI input and the virtual instrument's answers reach us through the event loop.
    editor_.setPost(&PostToQtLoop);
    editor_.midi.Load();
    refresh();
}

MidiSetupWindow::~MidiSetupWindow() {
    editor_.events.remove(this);
    editor_.midi.Unload();
}

void MidiSetupWindow::showWindow() {
    // Without a sub-window it shows as a top-level window.
    if (!sub_) {
        show();
        return;
    }
    sub_->show();
    sub_->raise();
    // Making it the active sub-window fires subWindowActivated, which reaches WindowActivated
    // through the connection made in attach.
    if (auto* area = sub_->mdiArea()) area->setActiveSubWindow(sub_);
}

void MidiSetupWindow::refresh() {
    const MidiSetup& m = editor_.midi;
    auto fill = [](QComboBox* box, const std::vector<std::string>& entries, int index) {
        // The blocker keeps clear and addItem from emitting index-change signals while the list is
        // rebuilt.
        const QSignalBlocker block(box);
        box->clear();
        for (const std::string& e : entries) box->addItem(QString::fromStdString(e));
        box->setCurrentIndex(index);
    };
    fill(cbi, m.inList, m.cbi);
    fill(cbo, m.outList, m.cbo);
    fill(cbk, m.kbdList, m.cbk);
    {
        const QSignalBlocker a(ChKbd), b(CheckThru);
        ChKbd->setChecked(m.ChKbd);
        CheckThru->setChecked(m.CheckThru);
    }
    Enable_IO->setEnabled(m.enableOn);
    Disable_IO->setEnabled(m.disableOn);
    // The model's title replaces any title set earlier, on both the window and its frame.
    setupTitle(m.title());
}

void MidiSetupWindow::setupTitle(const std::string& text) {
    setWindowTitle(QString::fromStdString(text));
    // The frame's title is the one visible inside the MDI area, so it is kept equal to the
    // window's.
    if (sub_) sub_->setWindowTitle(windowTitle());
}

}  // namespace melkora
