/*
 * Draws a push button from per-state PNG pictures. The setters load pictures into slots and drop
 * the caches. CurrentSlot maps enabled, hover, press, check and language to a slot, and paintEvent
 * draws that slot's cache. Cache and MakeCache build that cache lazily from the nearest slot that
 * has a picture, scaled to the size last taken from a loaded picture.
 */
#include "controls/BtnPng.h"

#include <QPainter>

#include "controls/PngResourceImage.h"
#include "platform/core/Language.h"
#include "platform/gui/ControlStyles.h"
#include "platform/gui/WindowAttributes.h"

CBtnPng::CBtnPng(QWidget* parent, DWORD style) : CSkinButton(parent, NOTICE_EVERY_MOVE, false)
{
    PreSubclassWindow(style);
}

CBtnPng::~CBtnPng() = default;

void CBtnPng::PreSubclassWindow(DWORD style)
{
    // The draw kind picks paintEvent's branch; a kind other than the two it handles paints
    // nothing.
    m_nDrawKind = DrawKindOfButtonType(style);
    SetWindowStyle(this, style | BS_OWNERDRAW);
}

// ---- Pictures -----------------------------------------------------------------

void CBtnPng::SetSlot(int slot, UINT id)
{
    auto image = std::make_unique<CPngResourceImage>();
    image->Load(id);
    // The slot's old cache stays until ForgetCaches, which every setter calls after filling its
    // slots.
    m_images[slot] = std::move(image);
}

void CBtnPng::TakeSizeOf(int slot)
{
    const QImage& image = m_images[slot]->Image();
    // A failed load keeps the earlier size, so SetDisabledImages decides the size over SetImages
    // only when its picture loaded.
    if (image.isNull())
        return;
    m_imageSize = image.size();
    resize(m_imageSize);
}

void CBtnPng::ForgetCaches()
{
    for (int i = 0; i < SLOT_COUNT; ++i) {
        m_caches[i] = QImage();
        m_bCacheMade[i] = false;
    }
    update();
}

void CBtnPng::SetImages(UINT normal, UINT hover, UINT down)
{
    SetSlot(NORMAL, normal);
    SetSlot(HOVER, hover);
    SetSlot(DOWN, down);
    TakeSizeOf(NORMAL);
    ForgetCaches();
}

void CBtnPng::SetCheckedImages(UINT normal, UINT hover, UINT down)
{
    SetSlot(CHECKED_NORMAL, normal);
    SetSlot(CHECKED_HOVER, hover);
    SetSlot(CHECKED_DOWN, down);
    ForgetCaches();
}

void CBtnPng::SetDisabledImages(UINT unchecked, UINT checked)
{
    SetSlot(DISABLED, unchecked);
    SetSlot(DISABLED_CHECKED, checked);
    TakeSizeOf(DISABLED);
    ForgetCaches();
}

void CBtnPng::SetChineseImages(UINT normal, UINT hover, UINT down, UINT checkedNormal, UINT checkedHover,
                               UINT checkedDown)
{
    const UINT ids[] = {normal, hover, down, checkedNormal, checkedHover, checkedDown};
    // ids follows the enum order, so i = 1 lands on CN_HOVER (9) and i = 5 on CN_CHECKED_DOWN
    // (13).
    for (int i = 0; i < 6; ++i)
        SetSlot(CN_NORMAL + i, ids[i]);
    m_bChineseSet = true;
    ForgetCaches();
}

void CBtnPng::SetRotateFlip(RotateFlipType type)
{
    m_rotateFlip = type;
    // Unlike ForgetCaches there is no repaint; the next paint rebuilds the shown cache turned.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        m_caches[i] = QImage();
        m_bCacheMade[i] = false;
    }
}

const QImage& CBtnPng::Cache(int slot)
{
    // A state without a picture shows the nearest earlier state's.
    int source = slot;
    // Example: CHECKED_HOVER (4) with no checked pictures walks 4, 3, 2 and shows DOWN's cache,
    // shared from then on with the DOWN state.
    while (source >= 0 && !m_images[source])
        --source;
    static const QImage kNone;
    if (source < 0)
        return kNone;
    if (!m_bCacheMade[source])
        MakeCache(source, true);
    return m_caches[source];
}

void CBtnPng::MakeCache(int slot, bool turned)
{
    // Marked before building, so an empty or failed picture yields a null cache that is not
    // retried until the caches are forgotten.
    m_bCacheMade[slot] = true;
    m_caches[slot] = QImage();
    const QImage& picture = m_images[slot]->Image();
    // Without a taken size the widget's present size is used; an empty size leaves the cache null.
    const QSize size = m_imageSize.isValid() ? m_imageSize : this->size();
    if (!picture.isNull() && !size.isEmpty()) {
        m_caches[slot] = (turned ? CPngImage::RotateFlip(picture, m_rotateFlip) : picture)
                             .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
}

void CBtnPng::PrepareCaches()
{
    for (int slot = NORMAL; slot <= DISABLED_CHECKED; ++slot) {
        // Caches made here are not turned, and Cache keeps them as they are because their flag is
        // set.
        if (m_images[slot] && !m_bCacheMade[slot])
            MakeCache(slot, false);
    }
}

// ---- State ----------------------------------------------------------------------

CBtnPng::Slot CBtnPng::CurrentSlot() const
{
    // A disabled button ignores hover, press and the Chinese set.
    if (!IsWindowEnabled(this))
        return m_bCheck ? DISABLED_CHECKED : DISABLED;
    const bool chinese = m_bChineseSet && g_bChinese;
    // The pressed face shows only while the pointer is over the button.
    int slot;
    if (!m_bHover)
        slot = NORMAL;
    else if (!m_bDown)
        slot = HOVER;
    else
        slot = DOWN;
    // Example: hovered, pressed, checked and Chinese gives 2 + 3 + 8 = 13, CN_CHECKED_DOWN.
    if (m_bCheck)
        slot += CHECKED_NORMAL;
    if (chinese)
        slot += CN_NORMAL;
    return Slot(slot);
}

void CBtnPng::SetCheck(bool check)
{
    // An unchanged value returns here: no partner update and no repaint.
    if (check == m_bCheck)
        return;
    m_bCheck = check;
    SetPartnersHover(check);
    update();
}

void CBtnPng::ShowWindow(int nCmdShow)
{
    update();
    CSkinButton::ShowWindow(nCmdShow);
}

// ---- Drawing ----------------------------------------------------------------------

void CBtnPng::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_nDrawKind == DRAW_BY_CLASS) {
        // The button fills no background: the parent is drawn under it at
        // every paint.
        const QImage& cache = Cache(CurrentSlot());
        // A null cache, from no picture in any earlier slot or a failed load, leaves only the
        // parent visible.
        if (!cache.isNull())
            painter.drawImage(0, 0, cache);
    } else if (m_nDrawKind == DRAW_AS_DEFAULT) {
        DrawDefaultButton(painter, this);
    }
}
