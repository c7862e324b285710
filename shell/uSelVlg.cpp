#include "uSelVlg.h"

#include "uMainRoutines.h"
#include "uOBPrinter.h"
#include "uOB5Cls.h"
#include "uSysTools.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The folder line: a deep folder is shortened in its middle so that the window keeps a size that
// fits the screen; the whole folder is in the tip.
class TPfadLabel : public QLabel
{
public:
    using QLabel::QLabel;
    void SetPfad(const QString &Pfad)
    {
        m_pfad = Pfad;
        setToolTip(Pfad);
        Elide();
        updateGeometry();
    }
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().averageCharWidth() * 12, QLabel::minimumSizeHint().height()};
    }
    QSize sizeHint() const override
    {
        const int full = fontMetrics().horizontalAdvance(m_pfad) + 2 * margin() + 2;
        return {std::clamp(full, minimumSizeHint().width(), 480), QLabel::sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent *E) override
    {
        QLabel::resizeEvent(E);
        Elide();
    }

private:
    void Elide()
    {
        const int room = contentsRect().width() - 2 * margin();
        const QString shown = fontMetrics().horizontalAdvance(m_pfad) <= room
                                  ? m_pfad
                                  : fontMetrics().elidedText(m_pfad, Qt::ElideMiddle, std::max(room, 0));
        if (shown != text())
            setText(shown);
    }

    QString m_pfad;
};
} // namespace

TSelVlgFrm::TSelVlgFrm(QWidget *Owner) : TRWForm(Owner)
{
    setWindowTitle(QStringLiteral("Druckformular wählen"));
    auto *root = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    eVlgBez = new QLineEdit(this);
    eVlgBez->setObjectName(QStringLiteral("eVlgBez"));
    eVlgBez->setToolTip(QStringLiteral("Bereichsbezeichnung"));
    eVlgName = new QLineEdit(this);
    eVlgName->setObjectName(QStringLiteral("eVlgName"));
    eVlgName->setToolTip(QStringLiteral("Druckformulardatei"));
    eVlgName->setReadOnly(true);
    top->addWidget(new QLabel(QStringLiteral("Druckformular für:"), this), 0, 0);
    top->addWidget(eVlgBez, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Druckformulardatei:"), this), 1, 0);
    top->addWidget(eVlgName, 1, 1);
    root->addLayout(top);

    auto *group = new QGroupBox(QStringLiteral("Druckformulardatei auswählen"), this);
    auto *gl = new QVBoxLayout(group);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("Pfad:"), group));
    LVlgPfad = new TPfadLabel(group);
    LVlgPfad->setObjectName(QStringLiteral("LVlgPfad"));
    LVlgPfad->setProperty("Tag", 0);
    pathRow->addWidget(LVlgPfad, 1);
    gl->addLayout(pathRow);
    auto *lists = new QHBoxLayout;
    FileListBox1 = new QListWidget(group);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setToolTip(QStringLiteral("Druckformulardateien im Vorlagen-Verzeichnis"));
    FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    lists->addWidget(FileListBox1, 1);
    auto *side = new QVBoxLayout;
    BtSystem = new QToolButton(group);
    BtSystem->setObjectName(QStringLiteral("BtSystem"));
    BtSystem->setText(QStringLiteral("Systemvorlagen"));
    BtEigene = new QToolButton(group);
    BtEigene->setObjectName(QStringLiteral("BtEigene"));
    BtEigene->setText(QStringLiteral("Eigene Vorlagen"));
    for (QToolButton *b : {BtSystem, BtEigene}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        side->addWidget(b);
    }
    side->addWidget(new QLabel(QStringLiteral("Beschreibung:"), group));
    VorlagenBeschr = new QPlainTextEdit(group);
    VorlagenBeschr->setObjectName(QStringLiteral("VorlagenBeschr"));
    VorlagenBeschr->setToolTip(QStringLiteral("Beschreibung des Druckformulars"));
    VorlagenBeschr->setReadOnly(true);
    side->addWidget(VorlagenBeschr, 1);
    lists->addLayout(side, 1);
    gl->addLayout(lists, 1);
    root->addWidget(group, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtAbbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtAbbruch->setObjectName(QStringLiteral("BtAbbruch"));
    buttons->addWidget(BtOk);
    buttons->addWidget(BtAbbruch);
    root->addLayout(buttons);
    resize(620, 420);

    connect(BtSystem, &QToolButton::clicked, this, [this] { BtSystemClick(); });
    connect(BtEigene, &QToolButton::clicked, this, [this] { BtEigeneClick(); });
    connect(FileListBox1, &QListWidget::currentItemChanged, this, [this] { FileListBox1Change(); });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { BtAbbruchClick(); });
}

TSelVlgFrm::~TSelVlgFrm() = default;

void TSelVlgFrm::FormCreate()
{
    TRWForm::FormCreate();
    m_printer = std::make_unique<TOBPrinter>(this);
}

void TSelVlgFrm::ListFolder(const QString &Folder, int Tag)
{
    const QString folder = IncludeTrailingPathDelimiter(Folder);
    const bool updating = IsUpdating();
    if (!updating)
        BeginUpdate();
    FileListBox1->clear();
    const QFileIconProvider icons;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.[oO][bB][vV]")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : files)
        new QListWidgetItem(icons.icon(f), f.fileName(), FileListBox1);
    if (!updating)
        EndUpdate();
    static_cast<TPfadLabel *>(LVlgPfad)->SetPfad(folder);
    LVlgPfad->setProperty("Tag", Tag);
}

void TSelVlgFrm::BtSystemClick()
{
    const TOB5ProgramControl *c = ProgramControl();
    ListFolder(c && c->RegistryInfo() ? c->RegistryInfo()->DruckPfad : QString(), 0);
}

void TSelVlgFrm::BtEigeneClick()
{
    const TOB5ProgramControl *c = ProgramControl();
    ListFolder(c && c->RegistryInfo() ? c->RegistryInfo()->DruckenEigene : QString(), 1);
}

void TSelVlgFrm::SetVlgInfo(const TEditDruckVlgInfo &Info)
{
    BeginUpdate();
    m_info = Info;
    if (!IsDeveloperMode()) {
        QPalette p = eVlgBez->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Window));
        eVlgBez->setPalette(p);
    }
    eVlgBez->setText(Info.Caption);
    eVlgName->setText(Info.File);
    BtSystemClick();
    const QList<QListWidgetItem *> found = FileListBox1->findItems(Info.File, Qt::MatchFixedString);
    if (!found.isEmpty())
        FileListBox1->setCurrentItem(found.first());
    EndUpdate();
    FileListBox1Change();
}

void TSelVlgFrm::FileListBox1Change()
{
    if (IsUpdating() || FileListBox1->count() == 0 || !FileListBox1->currentItem())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    const QString name = FileListBox1->currentItem()->text();
    if (m_printer) {
        try {
            QStringList lines;
            m_printer->GetVorlageInfo(nullptr, name, lines);
            VorlagenBeschr->setPlainText(lines.join(QLatin1Char('\n')).trimmed());
            VorlagenBeschr->moveCursor(QTextCursor::Start);
        } catch (...) {
            // A description that cannot be read leaves the memo as it was.
        }
    }
    setEnabled(true);
    eVlgName->setText(name);
    QApplication::restoreOverrideCursor();
}

void TSelVlgFrm::BtOkClick()
{
    m_info.Caption = eVlgBez->text();
    // Only a file picked from the listed folder gets that folder's prefix. Without a pick the
    // template stays the one the area had: its name already carries its folder.
    if (const QListWidgetItem *picked = FileListBox1->currentItem(); picked && picked->isSelected())
        m_info.File = LVlgPfad->property("Tag").toInt() == 1 ? QStringLiteral("Eigene/") + picked->text()
                                                              : picked->text();
    CloseOk();
}

void TSelVlgFrm::BtAbbruchClick()
{
    CloseCancel();
}

TSelVlgFrm *ExecSelVlgFrm(TRWForm *Owner, std::function<void(const TEditDruckVlgInfo &Info, bool &Accept)> OnChosen)
{
    TRWFormInit init;
    init.DisableOwner = true;
    init.OnValidate = [OnChosen](TRWForm *Sender, void *, void *, qint32, bool &Accept) {
        if (auto *chooser = dynamic_cast<TSelVlgFrm *>(Sender); chooser && OnChosen)
            OnChosen(chooser->VlgInfo(), Accept);
    };
    return CreateRWForm<TSelVlgFrm>(Owner, init);
}
