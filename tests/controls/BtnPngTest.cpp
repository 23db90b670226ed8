/*
 * Tests CBtnPng, the picture button. They check which state picture it paints: normal, hover,
 * pressed, checked, disabled, and a Chinese set chosen by g_bChinese at paint time. They also
 * cover how half-transparent pictures blend over the live parent, partner buttons that share its
 * hover, rotation and flipping, failed loads, and the messages that moves and clicks send to the
 * parent. SetUp registers flat test pictures in CResourceStore under fixed ids, and TearDown
 * clears them. Each check grabs the parent's pixels over the button and compares them with the
 * colour of the expected picture.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QTest>

#include "controls/BtnPng.h"
#include "controls/PngResourceImage.h"
#include "model/WindowMessages.h"
#include "platform/core/Language.h"
#include "platform/gui/ResourceStore.h"
#include "platform/gui/WindowAttributes.h"
#include "tests/common/gui/RecordingWidget.h"
#include "tests/common/gui/WidgetProbe.h"

namespace {

// Flat 20 x 10 test pictures (under ids no skin uses), one colour a state;
// FADED is red at half alpha.
enum : UINT {
    // The ids run consecutively from 9001, so ColourOf can give each state picture its own hue
    // from its distance to NORMAL.
    NORMAL = 9001, HOVER, DOWN, CHECKED, CHECKED_HOVER, CHECKED_DOWN, DISABLED, DISABLED_CHECKED,
    CN_NORMAL, CN_HOVER, CN_DOWN, CN_CHECKED, CN_CHECKED_HOVER, CN_CHECKED_DOWN,
    FADED = 9100, HALVES = 9101, BIG = 9102, MISSING = 9999,
};
// A pixel showing kPage means that no picture was painted there.
const QColor kPage(0, 0, 255);

QColor ColourOf(UINT id)
{
    // The hue steps 25 degrees per id: NORMAL is 0, HOVER 25, and CN_CHECKED_DOWN, thirteen steps
    // on, 325, so the fourteen pictures all differ. Taking rgb() back into QColor makes the colour
    // compare equal to a grabbed pixel.
    return QColor(QColor::fromHsv(int(id - NORMAL) * 25 % 360, 255, 200).rgb());
}

class BtnPngTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (UINT id = NORMAL; id <= CN_CHECKED_DOWN; ++id)
            CResourceStore::SetFlatImage(QStringLiteral("PNG"), id, QSize(20, 10), ColourOf(id));
        CResourceStore::SetFlatImage(QStringLiteral("PNG"), FADED, QSize(20, 10), QColor(255, 0, 0, 128));
        // BIG is larger than the 20 x 10 pictures, so it shows when a disabled picture resizes the
        // button.
        CResourceStore::SetFlatImage(QStringLiteral("PNG"), BIG, QSize(30, 16), Qt::black);
        // Left half red, right half green.
        QImage halves(20, 10, QImage::Format_ARGB32);
        halves.fill(Qt::green);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                halves.setPixel(x, y, qRgb(255, 0, 0));
        CResourceStore::SetImage(QStringLiteral("PNG"), HALVES, halves);
        // A flat blue page lets a half-transparent picture blend into a measurable colour.
        SetFlatBackground(&parent, kPage);
        parent.resize(200, 100);
        // g_bChinese is global and read at each paint, so it is reset here and in TearDown to keep
        // one test from leaking the Chinese set into the next.
        g_bChinese = false;
    }
    void TearDown() override
    {
        CResourceStore::ClearOverrides();
        g_bChinese = false;
    }

public:
    // Builds a button with the normal and checked sets at (10, 10). The id is the one the parent
    // receives in the button's messages.
    CBtnPng* Make(int id = 4600)
    {
        auto* b = new CBtnPng(&parent);
        SetDlgCtrlID(b, id);
        b->SetImages(NORMAL, HOVER, DOWN);
        b->SetCheckedImages(CHECKED, CHECKED_HOVER, CHECKED_DOWN);
        b->move(10, 10);
        return b;
    }
    // Grabs what the parent shows over the button's rectangle, so a picture appears composited
    // over the parent rather than alone.
    QImage Shown(QWidget* w) { return parent.grab(w->geometry()).toImage(); }
    // The point (5, 5) lies inside every 20 x 10 picture, away from its edges.
    QColor Face(QWidget* w) { return QColor(Shown(w).pixel(5, 5)); }
    void Move(CBtnPng* b, QPoint p = QPoint(5, 5)) { SendMouse(b, QEvent::MouseMove, p); }
    void Press(CBtnPng* b) { SendMouse(b, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton); }

protected:
    CRecordingWidget parent;
};

TEST_F(BtnPngTest, HalfTransparentPictureBlendsOverTheParent)
{
    auto* b = new CBtnPng(&parent);
    b->SetImages(FADED, FADED, FADED);
    EXPECT_EQ(b->size(), QSize(20, 10));
    const QColor blended = Face(b);
    EXPECT_NEAR(blended.red(), 128, 2);
    EXPECT_NEAR(blended.blue(), 127, 2);
    EXPECT_EQ(blended.green(), 0);
}

TEST_F(BtnPngTest, FacesFollowTheState)
{
    // Each case builds a fresh button, applies act to it, and names the picture whose colour
    // should show at (5, 5).
    struct Case {
        const char* what;
        std::function<void(BtnPngTest*, CBtnPng*)> act;
        UINT face;
    };
    const Case cases[] = {
        {"normal", [](auto*, auto*) {}, NORMAL},
        {"hover", [](auto* t, auto* b) { t->Move(b); }, HOVER},
        {"down", [](auto* t, auto* b) { t->Move(b); t->Press(b); }, DOWN},
        {"down, pointer off", [](auto* t, auto* b) { t->Move(b); t->Press(b); t->Move(b, QPoint(50, 5)); }, NORMAL},
        {"checked", [](auto*, auto* b) { b->SetCheck(true); }, CHECKED},
        {"checked hover", [](auto* t, auto* b) { b->SetCheck(true); t->Move(b); }, CHECKED_HOVER},
        {"checked down", [](auto* t, auto* b) { b->SetCheck(true); t->Move(b); t->Press(b); }, CHECKED_DOWN},
        // Without disabled pictures a disabled button shows the checked
        // pressed face.
        {"disabled", [](auto*, auto* b) { b->setEnabled(false); }, CHECKED_DOWN},
        {"disabled pictures",
         [](auto*, auto* b) { b->SetDisabledImages(DISABLED, DISABLED_CHECKED); b->setEnabled(false); }, DISABLED},
        {"disabled checked",
         [](auto*, auto* b) {
             b->SetDisabledImages(DISABLED, DISABLED_CHECKED);
             b->SetCheck(true);
             b->setEnabled(false);
         },
         DISABLED_CHECKED},
        // Without checked pictures a checked button shows the pressed face.
        {"checked pictures that failed to load",
         [](auto*, auto* b) { b->SetCheckedImages(0, 0, 0); b->SetCheck(true); }, 0},
    };
    int id = 4600;
    for (const Case& c : cases) {
        // Each button gets its own id and is deleted after its check, so no state carries over to
        // the next case.
        CBtnPng* b = Make(id++);
        c.act(this, b);
        // 0: a checked picture that failed to load shows the parent only.
        EXPECT_EQ(Face(b), c.face == 0 ? kPage : ColourOf(c.face)) << c.what;
        delete b;
    }
    // A button given no checked set: when checked it paints the pressed picture and reports the
    // CHECKED_NORMAL slot.
    CBtnPng* plain = new CBtnPng(&parent);
    plain->SetImages(NORMAL, HOVER, DOWN);
    plain->SetCheck(true);
    EXPECT_EQ(Face(plain), ColourOf(DOWN));
    EXPECT_EQ(plain->CurrentSlot(), CBtnPng::CHECKED_NORMAL);
}

TEST_F(BtnPngTest, ChineseSetFollowsTheLanguageAtEachPaint)
{
    // After each change of g_bChinese the face is grabbed again with no call on the button in
    // between, so the language is picked up at paint time.
    CBtnPng* b = Make();
    EXPECT_EQ(Face(b), ColourOf(NORMAL));
    g_bChinese = true;
    EXPECT_EQ(Face(b), ColourOf(NORMAL));  // no Chinese set given
    b->SetChineseImages(CN_NORMAL, CN_HOVER, CN_DOWN, CN_CHECKED, CN_CHECKED_HOVER, CN_CHECKED_DOWN);
    EXPECT_EQ(Face(b), ColourOf(CN_NORMAL));
    b->SetCheck(true);
    Move(b);
    EXPECT_EQ(Face(b), ColourOf(CN_CHECKED_HOVER));
    g_bChinese = false;
    EXPECT_EQ(Face(b), ColourOf(CHECKED_HOVER));
}

// The pixels under the button are the parent's at every paint: after a move
// and after the parent's skin changes.
TEST_F(BtnPngTest, CompositesOverTheLiveParent)
{
    auto* b = new CBtnPng(&parent);
    b->SetImages(FADED, FADED, FADED);
    auto* patch = new QWidget(&parent);
    SetFlatBackground(patch, QColor(0, 255, 0));
    patch->setGeometry(100, 50, 40, 30);
    patch->lower();
    // Before the move the button at (0, 0) lies over the blue page. Moved to (105, 55), it sits
    // inside the green patch (x 100..140, y 50..80), so half red over green gives green near 127
    // and blue 0. Reskinning the patch white then gives red 255 and green 127.
    EXPECT_NEAR(Face(b).blue(), 127, 2);
    b->move(105, 55);
    const QColor moved = Face(b);
    EXPECT_NEAR(moved.green(), 127, 2);
    EXPECT_NEAR(moved.blue(), 0, 2);
    SetFlatBackground(patch, QColor(255, 255, 255));
    const QColor reskinned = Face(b);
    EXPECT_NEAR(reskinned.green(), 127, 2);
    EXPECT_NEAR(reskinned.red(), 255, 2);
}

TEST_F(BtnPngTest, PartnersFollowTheHoverWhileUnchecked)
{
    CBtnPng* b = Make(1);
    CBtnPng* p1 = Make(2);
    CBtnPng* p2 = Make(3);
    // Hovering b sets the hover on both partners, and a Leave event on b clears it.
    b->SetPartners(p1, p2);
    Move(b);
    EXPECT_TRUE(p1->IsHover());
    EXPECT_TRUE(p2->IsHover());
    EXPECT_EQ(Face(p1), ColourOf(HOVER));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b, &leave);
    EXPECT_FALSE(p1->IsHover());
    // While checked the hover no longer reaches them; unchecking clears
    // theirs; the same value again touches nothing.
    b->SetCheck(true);
    Move(b);
    EXPECT_FALSE(p1->IsHover());
    p1->SetHover(true);
    b->SetCheck(false);
    EXPECT_FALSE(p1->IsHover());
    p1->SetHover(true);
    b->SetCheck(false);
    EXPECT_TRUE(p1->IsHover());
    // Hiding forgets the partners.
    p1->SetHover(false);
    QCoreApplication::sendEvent(b, &leave);
    // ShowWindow(0) hides the button, as the next check confirms. After it is shown again, a hover
    // over b no longer reaches p1.
    b->ShowWindow(0);
    EXPECT_FALSE(b->isVisible());
    b->ShowWindow(5);
    Move(b, QPoint(6, 6));
    EXPECT_FALSE(p1->IsHover());
}

TEST_F(BtnPngTest, RotateFlipTurnsEachPicture)
{
    struct Case {
        RotateFlipType type;
        QSize size;
        QPoint red;  // a pixel that shows red
        QPoint green;
    } cases[] = {
        {RotateNoneFlipNone, QSize(20, 10), QPoint(2, 5), QPoint(17, 5)},
        {RotateNoneFlipX, QSize(20, 10), QPoint(17, 5), QPoint(2, 5)},
        {Rotate90FlipNone, QSize(10, 20), QPoint(5, 2), QPoint(5, 17)},    // left half turns to the top
        {Rotate270FlipNone, QSize(10, 20), QPoint(5, 17), QPoint(5, 2)},
        {Rotate180FlipNone, QSize(20, 10), QPoint(17, 5), QPoint(2, 5)},
        {RotateNoneFlipY, QSize(20, 10), QPoint(2, 5), QPoint(17, 5)},
    };
    for (const Case& c : cases) {
        const QImage halves = CResourceStore::Image(QStringLiteral("PNG"), HALVES);
        const QImage picture = CPngImage::RotateFlip(halves, c.type);
        EXPECT_EQ(picture.size(), c.size) << c.type;
        EXPECT_EQ(QColor(picture.pixel(c.red)), QColor(Qt::red)) << c.type;
        EXPECT_EQ(QColor(picture.pixel(c.green)), QColor(Qt::green)) << c.type;
    }
    // The button turns its pictures, then scales them to its image size.
    auto* b = new CBtnPng(&parent);
    // With an X flip, the button's pixel 17 shows red, mirroring HALVES.
    b->SetRotateFlip(RotateNoneFlipX);
    b->SetImages(HALVES, HALVES, HALVES);
    const QImage shown = Shown(b);
    EXPECT_EQ(QColor(shown.pixel(17, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(2, 5)), QColor(Qt::green));
}

TEST_F(BtnPngTest, FailedLoads)
{
    // Load fails and empties the image for an id that is missing. It also fails for a registered
    // id asked for under the BMP type, because the pictures were registered as PNG.
    CPngResourceImage image;
    EXPECT_TRUE(image.Load(NORMAL));
    EXPECT_FALSE(image.IsEmpty());
    EXPECT_FALSE(image.Load(MISSING));
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_FALSE(image.Load(NORMAL, QStringLiteral("BMP")));

    // A failed sizing picture keeps the size; a state whose picture failed
    // shows the parent only.
    auto* b = new CBtnPng(&parent);
    // The normal picture is MISSING, so the button keeps its 33 x 17 size and every pixel shows
    // the page. The hover picture still loads and shows.
    b->resize(33, 17);
    b->SetImages(MISSING, HOVER, DOWN);
    EXPECT_EQ(b->size(), QSize(33, 17));
    EXPECT_EQ(CountPixels(Shown(b), kPage), 33 * 17);
    Move(b);
    EXPECT_EQ(Face(b), ColourOf(HOVER));
    // The disabled normal picture BIG resizes the button to 30 x 16 even though the disabled
    // checked picture is missing.
    b->SetDisabledImages(BIG, MISSING);
    EXPECT_EQ(b->size(), QSize(30, 16));
}

TEST_F(BtnPngTest, ClickAndHoverMessages)
{
    CBtnPng* b = Make(4601);
    // Three moves, the second repeating the first point, give only two hover messages, so a move
    // to the same point sends none. Each message carries the control id in lParam.
    b->EnableMoveNotify(true);
    for (QPoint p : {QPoint(3, 3), QPoint(3, 3), QPoint(4, 3)})
        Move(b, p);
    EXPECT_EQ(parent.Messages(WM_CONTROL_HOVER).size(), 2u);
    EXPECT_EQ(parent.Messages(WM_CONTROL_HOVER)[0].lParam, 4601);
    Press(b);
    SendMouse(b, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    // One press and release sends exactly one message of this type to the parent, with the id 4601
    // in wParam.
    const auto commands = parent.Messages(0x0111);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 4601u);
    EXPECT_FALSE(b->GetCheck());  // a click never checks
}

}  // namespace

// After PrepareCaches, the plain set shows its pictures unturned while the Chinese set still shows
// the X flip.
TEST_F(BtnPngTest, PreparedCachesShowThePicturesUnturnedExceptTheChineseSet)
{
    auto* b = new CBtnPng(&parent);
    b->SetRotateFlip(RotateNoneFlipX);
    b->SetImages(HALVES, HALVES, HALVES);
    b->SetChineseImages(HALVES, HALVES, HALVES, HALVES, HALVES, HALVES);
    b->PrepareCaches();
    struct Case {
        const char* state;
        std::function<void()> enter;
        bool chinese;
        bool turned;
    } cases[] = {
        {"normal", [] {}, false, false},
        {"hover", [&] { Move(b); }, false, false},
        {"checked (the pressed picture's cache)", [&] { b->SetCheck(true); }, false, false},
        {"Chinese checked", [] {}, true, true},
        {"Chinese normal", [&] { b->SetCheck(false); }, true, true},
    };
    for (const Case& c : cases) {
        c.enter();
        g_bChinese = c.chinese;
        const QImage shown = Shown(b);
        EXPECT_EQ(QColor(shown.pixel(c.turned ? 17 : 2, 5)), QColor(Qt::red)) << c.state;
        EXPECT_EQ(QColor(shown.pixel(c.turned ? 2 : 17, 5)), QColor(Qt::green)) << c.state;
    }

    // Without a preparation every state turns its picture.
    auto* other = new CBtnPng(&parent);
    other->SetRotateFlip(RotateNoneFlipX);
    other->SetImages(HALVES, HALVES, HALVES);
    other->move(60, 10);
    g_bChinese = false;
    EXPECT_EQ(QColor(Shown(other).pixel(17, 5)), QColor(Qt::red));
}
