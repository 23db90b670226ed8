#pragma once
// The child frame: a borderless container of the main view inside the main
// frame. It is shown maximised, filling the main frame's client area, and
// its view fills it. The running program keeps one child frame and one
// view; the main frame's unreached commands replace them with another child
// frame, holding a new view or the start page.
#include <QWidget>

class CBrelinView;
class CCaptionView;
class CMainFrame;

class CChildFrame : public QWidget {
    Q_OBJECT
public:
    enum : int { INITIAL_WIDTH = 1204, INITIAL_HEIGHT = 70 };

    explicit CChildFrame(CMainFrame* parent);
    ~CChildFrame() override;

    // The view it holds; the child frame fits it to itself.
    void SetView(CBrelinView* view);
    CBrelinView* GetView() const { return m_pView; }
    // The start page in the view's place; the child frame fits it to itself.
    void SetStartPage(CCaptionView* page);
    CCaptionView* GetStartPage() const { return m_pStartPage; }

    // Fills the main frame's client area from now on.
    void ShowMaximized();
    bool IsMaximized() const { return m_bMaximized; }

    // The main frame is closing: the view's clean-up runs (once).
    void OnFrameClosing();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CBrelinView* m_pView = nullptr;
    CCaptionView* m_pStartPage = nullptr;
    // What fills the child frame: the view or the start page.
    QWidget* m_pForm = nullptr;
    bool m_bMaximized = false;
};
