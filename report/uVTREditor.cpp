#include "uVTREditor.h"

#include "uVTWinDialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Clipboard content
// ---------------------------------------------------------------------------------------------

QMimeData *VTRElementMimeData(const TVTRPrintable &Element)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    if (!WriteComponentRecord(Buffer, Element))
        return nullptr;
    auto *Data = new QMimeData;
    Data->setData(QString::fromLatin1(VTRComponentMimeType), Buffer.data());
    return Data;
}

bool VTRMimeDataHasElement(const QMimeData *Data)
{
    return Data && Data->hasFormat(QString::fromLatin1(VTRComponentMimeType));
}

std::unique_ptr<TVTRPrintable> VTRElementFromMimeData(const QMimeData *Data, TComponent *Owner)
{
    if (!VTRMimeDataHasElement(Data))
        return nullptr;
    RegisterReportClasses();
    QByteArray Bytes = Data->data(QString::fromLatin1(VTRComponentMimeType));
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<TComponent> Created;
    if (!ReadComponentRecord(Buffer, Created, Owner) || !dynamic_cast<TVTRPrintable *>(Created.get()))
        return nullptr;
    std::unique_ptr<TVTRPrintable> Element(static_cast<TVTRPrintable *>(Created.release()));
    // A copy next to its original needs a name of its own.
    if (Owner && !Element->ComponentName().isEmpty()) {
        const QString Name = Element->ComponentName();
        bool Taken = false;
        for (TComponent *C : Owner->Components())
            if (C != Element.get() && C->ComponentName().compare(Name, Qt::CaseInsensitive) == 0)
                Taken = true;
        if (Taken) {
            QString Stem = Element->ClassName().mid(1);
            for (int N = 1;; ++N)
                if (!Owner->FindComponent(Stem + QString::number(N))) {
                    Element->SetComponentName(Stem + QString::number(N));
                    break;
                }
        }
    }
    return Element;
}

// ---------------------------------------------------------------------------------------------
// Scroll box
// ---------------------------------------------------------------------------------------------

TMyScrollBox::TMyScrollBox(QWidget *Parent) : QScrollArea(Parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Base);
    QPalette P = palette();
    P.setColor(QPalette::Base, Qt::white);
    P.setColor(QPalette::Window, Qt::white);
    setPalette(P);
    setAutoFillBackground(true);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
}

void TMyScrollBox::scrollContentsBy(int DX, int DY)
{
    if (HoldHorizontal)
        DX = 0;
    if (HoldVertical)
        DY = 0;
    if (DX || DY)
        QScrollArea::scrollContentsBy(DX, DY);
}

// ---------------------------------------------------------------------------------------------
// Editor
// ---------------------------------------------------------------------------------------------

std::function<void(const QString &)> TVTREditor::ShowFailure = [](const QString &Text) {
    ShowMessageForm(Text);
};

TVTREditor::TVTREditor(QWidget *Parent)
    : QWidget(Parent), m_designer(new TVTRDesigner(this)), m_form(std::make_unique<THiddenform>())
{
    RegisterReportClasses();
    resize(250, 200);
    QPalette P = palette();
    P.setColor(QPalette::Window, Qt::white);
    setPalette(P);
    setAutoFillBackground(true);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Sunken);
    m_panel->setPalette(P);
    m_panel->setAutoFillBackground(true);
    Layout->addWidget(m_panel);
    auto *Inner = new QVBoxLayout(m_panel);
    Inner->setContentsMargins(1, 1, 1, 1);
    m_scrollBox = new TMyScrollBox(m_panel);
    Inner->addWidget(m_scrollBox);
    WireDesigner();
}

TVTREditor::~TVTREditor()
{
    m_designer->Release();
    if (m_view) {
        m_scrollBox->takeWidget();
        delete m_view;
        m_view = nullptr;
    }
    m_report = nullptr;
    m_form.reset();
}

void TVTREditor::WireDesigner()
{
    m_designer->OnSelect = [this](TComponent *C) {
        if (OnSelectComponent)
            OnSelectComponent(C);
    };
    m_designer->OnNewComponent = [this](TVTRPrintable *E) {
        if (OnSetNewComponent)
            OnSetNewComponent(E);
    };
    m_designer->OnMove = [this](TComponent *C) {
        if (OnMoveComponent)
            OnMoveComponent(C);
    };
    m_designer->OnResize = [this](TComponent *C, int DX, int DY, int &NX, int &NY, bool &Allow) {
        if (OnResizeComponent)
            OnResizeComponent(m_designer, C, DX, DY, NX, NY, Allow);
    };
    m_designer->OnKey = [this](TComponent *E, int &Key, Qt::KeyboardModifiers Shift) {
        if (OnComponentKeyDown)
            OnComponentKeyDown(E, Key, Shift);
    };
    m_designer->OnSurfaceKey = [this](int &Key, Qt::KeyboardModifiers Shift) {
        if (OnKeyDown)
            OnKeyDown(Key, Shift);
    };
    m_designer->ReadPasteElement = [](TComponent *Owner) {
        return VTRElementFromMimeData(QGuiApplication::clipboard()->mimeData(), Owner);
    };
}

void TVTREditor::SetReport(TVTRRep *Report)
{
    m_designer->Release();
    if (m_view) {
        m_scrollBox->takeWidget();
        delete m_view;
        m_view = nullptr;
    }
    m_report = Report;
    if (!Report)
        return;
    m_view = new TVTRRepView(Report);
    m_scrollBox->setWidget(m_view);
    m_designer->SetReport(Report, m_view);
}

void TVTREditor::ClearHiddenForm()
{
    SetReport(nullptr);
    m_form->ClearComponents();
}

QString TVTREditor::LoadErrorText(const QString &Failure)
{
    return QStringLiteral("Error loading report ") + Failure;
}

bool TVTREditor::LoadReport(const QString &FileName)
{
    SetReport(nullptr);
    m_form->ClearComponents();
    const TStreamResult R = VTRReadTemplate(FileName, *m_form);
    TVTRRep *Report = R ? m_form->Report() : nullptr;
    if (!R || !Report) {
        m_form->ClearComponents();
        if (ShowFailure)
            ShowFailure(LoadErrorText(R ? QStringLiteral("Die Datei \"%1\" enthält keine Druckvorlage.").arg(FileName)
                                        : R.Error));
        return false;
    }
    m_fileName = FileName;
    SetReport(Report);
    m_view->move(0, 0);
    m_scrollBox->horizontalScrollBar()->setValue(0);
    m_scrollBox->verticalScrollBar()->setValue(0);
    if (OnOpenReport)
        OnOpenReport(this);
    return true;
}

QString TVTREditor::OpenReport(const QString &Folder)
{
    TVTOpenDialog Dialog(this);
    Dialog.Filter = QStringLiteral("Ombrix-Druckvorlage|*.OBV|Alle Dateien|*.*");
    Dialog.SetInitialDir(Folder);
    if (!Dialog.Execute())
        return {};
    LoadReport(Dialog.FileName);
    return Dialog.FileName;
}

bool TVTREditor::SaveToFile(const QString &FileName)
{
    if (FileName.isEmpty() || !m_report)
        return false;
    const QString Previous = m_fileName;
    m_fileName = FileName;
    if (OnSaveReport)
        OnSaveReport(this);
    TVTRRep *Report = m_report;
    m_designer->Release();
    m_scrollBox->verticalScrollBar()->setValue(0);
    const TStreamResult R = VTRWriteTemplate(FileName, *m_form);
    if (R) {
        if (AfterSaveReport)
            AfterSaveReport(this);
    } else {
        m_fileName = Previous;
    }
    m_designer->SetReport(Report, m_view);
    if (!R && ShowFailure)
        ShowFailure(R.Error);
    return bool(R);
}

bool TVTREditor::SaveReport(const QString &Folder, QString &FileName)
{
    FileName.clear();
    if (!m_fileName.trimmed().isEmpty())
        return SaveToFile(m_fileName);
    TVTSaveDialog Dialog(this);
    Dialog.Filter = QStringLiteral("Ombrix-Druckvorlage|*.OBV|Alle Dateien|*.*");
    Dialog.DefaultExt = QStringLiteral("OBV");
    Dialog.SetInitialDir(Folder);
    if (!Dialog.Execute())
        return false;
    FileName = Dialog.FileName;
    return SaveToFile(FileName);
}

bool TVTREditor::SaveReportAs(const QString &Folder, QString &FileName)
{
    m_fileName.clear();
    return SaveReport(Folder, FileName);
}

void TVTREditor::SelectNeighbourControl(bool Forward)
{
    TComponent *Sel = m_designer->Selection();
    if (!Sel || !m_report || !m_view)
        return;
    // The controls beside the selection on its parent.
    std::vector<TComponent *> Siblings;
    TVTRCustomBand *Parent = nullptr;
    if (auto *E = dynamic_cast<TVTRPrintable *>(Sel)) {
        Parent = E->ParentBand();
        if (Parent)
            for (TVTRPrintable *P : VTRBandElements(*Parent))
                Siblings.push_back(P);
        else
            for (const auto &C : m_report->StreamChildren())
                if (auto *P = dynamic_cast<TVTRPrintable *>(C.get()))
                    Siblings.push_back(P);
    } else if (dynamic_cast<TVTRCustomBand *>(Sel)) {
        for (TVTRCustomBand *B : m_report->BandList())
            Siblings.push_back(B);
    } else {
        return;
    }
    const auto Key = [](const TComponent *C) {
        const QRect R = TVTRDesigner::BoundsOf(C);
        return QString::number(R.top()).rightJustified(6, QLatin1Char('0'), true)
               + QString::number(R.left()).rightJustified(6, QLatin1Char('0'), true);
    };
    std::stable_sort(Siblings.begin(), Siblings.end(),
                     [&](const TComponent *A, const TComponent *B) { return Key(A) < Key(B); });
    const auto It = std::find(Siblings.begin(), Siblings.end(), Sel);
    if (It == Siblings.end() || Siblings.empty())
        return;
    const qsizetype Index = It - Siblings.begin();
    const qsizetype N = qsizetype(Siblings.size());
    TComponent *Next = Siblings[size_t(Forward ? (Index + 1) % N : (Index + N - 1) % N)];
    m_designer->SelectControl(Next);
    m_designer->RefreshHandles();
}

bool TVTREditor::CopyToClipboard()
{
    TVTRPrintable *E = m_designer->SelectedElement();
    if (!E)
        return false;
    QMimeData *Data = VTRElementMimeData(*E);
    if (!Data)
        return false;
    QGuiApplication::clipboard()->setMimeData(Data);
    return true;
}

bool TVTREditor::CutToClipboard()
{
    const bool Copied = CopyToClipboard();
    if (m_designer->SelectedElement())
        m_designer->DeleteSelected();
    return Copied;
}

bool TVTREditor::PasteFromClipboard()
{
    m_designer->SetPasteMode(true);
    return true;
}

void TVTREditor::contextMenuEvent(QContextMenuEvent *Event)
{
    if (!PopUpMenu) {
        Event->ignore();
        return;
    }
    PopUpMenu->popup(Event->globalPos());
}
