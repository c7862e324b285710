#pragma once
// The preview: one stored page painted as a white sheet with a frame and a shadow, a scroll box
// that follows the printer's page store while pages are generated, and the preview window
// "Druckvorschau" with page navigation, zoom, print and close.

#include <QPicture>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolButton;
class TVTRPrinter;

class TVTRPreviewImage : public QWidget
{
public:
    explicit TVTRPreviewImage(QWidget *Parent = nullptr);
    void SetPrinter(TVTRPrinter *Printer) { m_printer = Printer; }
    // Frees the page shown, asks the printer for page N and repaints.
    void ShowPage(int N);
    bool PageLoaded() const { return m_page.has_value(); }
    int PageNumber() const { return m_pageNumber; }
    int LaidOutZoom = 0;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    TVTRPrinter *m_printer = nullptr;
    int m_pageNumber = 0;
    std::optional<QPicture> m_page;
};

class TVTRPreview : public QScrollArea
{
public:
    enum TZoomMode { zmFitPage, zmFitWidth, zmFree };

    explicit TVTRPreview(QWidget *Parent = nullptr);
    ~TVTRPreview() override;

    // Attaches the printer whose page store is shown (none detaches the present one, which
    // cancels a generation still running).
    void SetPrinter(TVTRPrinter *Printer);
    TVTRPrinter *Printer() const { return m_printer; }
    // The attached printer is being freed.
    void PrinterGone(TVTRPrinter *Printer);

    int PageNumber() const { return m_pageNumber; }
    void SetPageNumber(int N);
    int Zoom() const { return m_zoom; }
    void SetZoom(int Percent);
    TZoomMode ZoomMode() const { return m_mode; }
    void ZoomToFit();
    void ZoomToWidth();
    void LayoutPage();
    void RefreshShownPage();
    TVTRPreviewImage *Image() const { return m_image; }

    std::function<void(TVTRPreview &Sender, int PageNum)> OnPageAvailable;
    std::function<void(TVTRPreview &Sender, int Progress)> OnProgressUpdate;

protected:
    bool event(QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    int PageCount() const;
    TVTRPreviewImage *m_image;
    TVTRPrinter *m_printer = nullptr;
    int m_pageNumber = 1;
    int m_zoom = 100;
    TZoomMode m_mode = zmFree;
};

// The preview window. It frees itself when closed; closing detaches the printer.
class TVTRStandardPreview : public QWidget
{
public:
    TVTRStandardPreview(QWidget *Owner, TVTRPrinter *Printer);
    ~TVTRStandardPreview() override;

    void ShowFirstPage();
    void UpdateCaption();

    void FirstPageClick();
    void PrevPageClick();
    void NextPageClick();
    void LastPageClick();
    void CBZoomChange(int Index);
    void PrintClick();
    void Timer1Timer();

    TVTRPreview *Preview() const { return m_preview; }
    QToolButton *First = nullptr;
    QToolButton *Prior = nullptr;
    QLabel *Panel3 = nullptr;
    QToolButton *Next = nullptr;
    QToolButton *Last = nullptr;
    QComboBox *CBZoom = nullptr;
    QToolButton *SpeedButton5 = nullptr; // print
    QToolButton *Button1 = nullptr;      // close
    QProgressBar *Animate1 = nullptr;    // busy sign
    QStatusBar *StatusBar1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    bool HandleKey(int Key, Qt::KeyboardModifiers Modifiers);
    // The device the window shows, none once it is gone (the preview control forgets a freed
    // device; the window asks it every time instead of keeping a pointer of its own).
    TVTRPrinter *Device() const;
    QPointer<QWidget> m_owner;
    TVTRPreview *m_preview;
};

// Closes every open preview window; a report waiting for its preview then runs on. The program
// closes them before a window that the waiting job works in may go.
void VTRClosePreviews();
// Whether a report waits for its preview to close.
bool VTRPreviewWaiting();

// Zoom percentages of the zoom choice, in its order.
inline constexpr int VTRPreviewZooms[] = {25, 50, 75, 100, 125, 150};
