#pragma once
// The start page: a form (dialog 227, Arial 10) with a background picture
// and two buttons that open the main view in either application mode. The
// button at the right (1781) asks the main window for mode 1 (command
// 8000), the one at the left (1837) for mode 2 (command 8001).
//
// Only the main frame's OpenSecondView shows it; no menu, button or message
// of the running program leads there.
#include <QImage>
#include <QWidget>

#include "controls/xSkinButton.h"
#include "platform/core/MsgTarget.h"
#include "platform/core/Types.h"

class CCaptionView : public QWidget, public CMsgTarget {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 227,
        IDC_MODE2 = 1837,
        IDC_MODE1 = 1781,
        // The main frame's commands the buttons send.
        ID_OPEN_MODE1 = 8000,
        ID_OPEN_MODE2 = 8001,
    };
    enum : int {
        // The form and the buttons in dialog units.
        FORM_WIDTH_DU = 471,
        FORM_HEIGHT_DU = 237,
    };

    explicit CCaptionView(QWidget* parent = nullptr);
    ~CCaptionView() override;

    // The form's own set-up is the buttons'; nothing more happens here.
    void OnInitialUpdate() {}
    // The picture painted at (0, 0) in its own size; none at first.
    void SetBackground(const QImage& picture);
    const QImage& Background() const { return m_bmpBack; }

    // WM_COMMAND to the main window: 8000 for button 1781, 8001 for 1837.
    void OnCommand1781();
    void OnCommand1837();
    // WM_COMMAND of the two buttons.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CxSkinButton m_btnMode2;  // 1837
    CxSkinButton m_btnMode1;  // 1781

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SendToMainWindow(UINT command);

    QImage m_bmpBack;
};
