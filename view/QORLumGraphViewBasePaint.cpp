// Painting: the paint and pick passes, one node, the centred message.

#include "NodeBox.h"
#include "QORBasicViewController.h"
#include "QORGraphicAttributeSet.h"
#include "QORLumGraphViewBase.h"
#include "QORLumNodeSides.h"
#include "QORPixelImage.h"
#include "QORStaticIcon.h"

namespace {

// The first text line of a node stands out; the later ones are dark grey.
const QORGraphicAttributeSet kFirstLine(0xF9040400u, 0x000000FFu);
const QORGraphicAttributeSet kLaterLines(0xFF040400u, 0x323232FFu);

constexpr float kImageFactor = 0.5f;
constexpr int kNodeIconSize = 12;
constexpr int kButtonIconSize = 32;
constexpr int kMessageIconSize = 24;

// The first time a node is drawn, the view makes its own copies of the two
// expand-button icons; a missing icon is tried again at the next draw.
void LoadButtonImage(QORPixelImage*& field, const char* name) {
    // Whichever of DrawGraphNode and _GetButtonPlace runs first fills the field; later calls
    // return here and keep that copy.
    if (field) return;
    if (QORPixelImage* icon = QORGetStaticIcon(name, kButtonIconSize)) field = icon->Duplicate();
}

}  // namespace

// Nothing is drawn unless both the layout and the search for visible items succeed. The lists
// count from 1, hence the loop bounds.
void QORLumGraphViewBase::Paint() {
    if (!_GraphModel) return;
    // Layout has to come first: the visible lists are worked out from the nodes' corner points.
    if (FAILED(DoLayout(1))) return;
    // Fills both lists drawn below. AnalysePosition later searches the same _VisibleNodes, so a
    // hit test agrees with what was painted.
    if (FAILED(_ComputeVisibleNodes())) return;
    // Links go both under and over the nodes, so that a link crossing a node
    // stays visible.
    for (int i = 1; i <= _VisibleLinks.Size(); ++i) DrawGraphLink(QORIMdgLink_var(_VisibleLinks[i]));
    for (int i = 1; i <= _VisibleNodes.Size(); ++i) DrawGraphNode(QORIMdgNode_var(_VisibleNodes[i]));
    for (int i = 1; i <= _VisibleLinks.Size(); ++i) DrawGraphLink(QORIMdgLink_var(_VisibleLinks[i]));
}

// One rectangle over the whole virtual canvas makes every spot of it respond to picking; which
// node lies under the pointer is worked out afterwards by AnalysePosition.
void QORLumGraphViewBase::PaintForPick() { FillRect(0.0f, 0.0f, GetVirtualWidth(), GetVirtualHeight()); }

// The result is that of GetNodeTexts. If that call fails, the box, icons and buttons are still
// drawn, with whatever lines it delivered.
HRESULT QORLumGraphViewBase::DrawGraphNode(const QORIMdgNode_var& node) {
    if (!_GraphModel || !_GraphController || !node) return E_FAIL;
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return E_FAIL;

    float sx = 0.0f;
    float sy = 0.0f;
    _GetDrawOffset(sx, sy);
    // Node points are in canvas coordinates. Subtracting the draw offset gives drawing
    // coordinates, the reverse of what AnalysePosition does when it adds the same offset to the
    // pointer.
    const float x1 = static_cast<float>(p1->x) - sx;
    const float y1 = static_cast<float>(p1->y) - sy;
    const float x2 = static_cast<float>(p2->x) - sx;
    const float y2 = static_cast<float>(p2->y) - sy;
    const float w = x2 - x1;
    const int T = static_cast<int>(GetTextSize());
    const int lineHeight = T + static_cast<int>(nodebox::kLineGap);

    QORBaseUnknown* impl = node->GetImpl(0);
    const int highlighted = _GraphController->IsHighlighted(QORBaseUnknown_var(impl));
    const int selected = _GraphController->IsSelected(QORBaseUnknown_var(impl));

    QORListValQORUnicodeString lines;
    const HRESULT rc = _GraphModel->GetNodeTexts(node, lines);

    // The background is wider than the node on both sides and extends below it, but not above.
    // That is why it is drawn further left than x1 yet exactly at y1.
    const int W = static_cast<int>(static_cast<double>(w) + nodebox::kBackgroundLeft + nodebox::kBackgroundRight);
    const int H = static_cast<int>(static_cast<double>(y2 - y1) + nodebox::kBackgroundBottom);
    if (QORPixelImage* background = _GraphModel->GetNodeBackground(node, highlighted, selected, W, H)) {
        if (QORPixelImage* sized = background->Resize(W, H, QORPixelImage::ResizeBilinear)) {
            DrawImage(x1 - nodebox::kBackgroundLeft, y1, sized, kImageFactor);
            // The resized image belongs to this function and is released once drawn.
            sized->Release();
        }
    }

    const float left = x1 + nodebox::kPaddingX;
    const float top = y1 + nodebox::kPaddingTop;
    float iconAdvance = 0.0f;
    if (QORPixelImage* icon = QORGetStaticIcon(_GraphModel->GetNodeIcon(node), kNodeIconSize)) {
        int iw = 0;
        int ih = 0;
        icon->GetSize(iw, ih);
        DrawImage(left, top + 1.0f, icon, kImageFactor);
        // Stays 0 without an icon, so the first line is then held back only by the left padding.
        iconAdvance = static_cast<float>(iw) + nodebox::kPaddingX;
    }

    int maskX = 0;
    int maskY = 0;
    const QORUnicodeString maskName = _GraphModel->GetNodeIconMask(node, maskX, maskY);
    if (!maskName.IsEmpty()) {
        if (QORPixelImage* mask = QORGetStaticIcon(maskName, kNodeIconSize)) {
            int mw = 0;
            int mh = 0;
            mask->GetSize(mw, mh);
            // maskX moves the mask right, while a larger maskY moves it up: with a mask 12 high,
            // maskY 12 puts it at top and maskY 4 puts it at top + 8.
            DrawImage(static_cast<float>(maskX) + left, (static_cast<float>(mh) + top) - static_cast<float>(maskY),
                      mask, kImageFactor);
        }
    }

    const float textLeft = left + 1.0f;
    SetGAS(kFirstLine);
    for (int i = 1; i <= lines.Size(); ++i) {
        // An empty line draws nothing but keeps its row, because y is computed from i.
        if (lines[i].IsEmpty()) continue;
        const float maxWidth = static_cast<float>(GetMaxTextWidth());
        // Cropping comes before measuring, so that the centring below uses the width really drawn.
        const QORUnicodeString cropped = CropString(lines[i], GetTextFontIndex(0.0f), maxWidth);
        float x = textLeft;
        if (i == 1) {
            // Centred in the box, but never over the icon.
            const float tw = GetTextWidth(cropped, 0.0f);
            // textLeft already contains the padding, so it is taken off again here. With w = 100
            // and tw = 40 the text starts at x1 + 31: half the free 60, plus the 1 in textLeft.
            x = ((w - tw) * 0.5f - nodebox::kPaddingX) + textLeft;
            if (iconAdvance + textLeft > x) x = iconAdvance + textLeft;
        }
        if (i == 2) SetGAS(kLaterLines);
        const float y = static_cast<float>((i - 1) * lineHeight) + top;
        DrawTextW(x, y, cropped, 0.0f);
    }

    if (QORPixelImage* image = _GraphModel->GetNodeImage(node)) {
        // The image goes below all the rows, empty ones included: three lines with a lineHeight of
        // 15 put it at top + 45.
        DrawImage(textLeft, static_cast<float>(lines.Size() * lineHeight) + top, image, kImageFactor);
        image->Release();
    }

    // _GetButtonPlace loads these too, but only after button has been copied from the fields,
    // which would be too late for the first node drawn.
    LoadButtonImage(_PlusIcon, "I_LumTreePlus");
    LoadButtonImage(_PlusGrayedIcon, "I_LumTreePlusGrayed");
    // Buttons are greyed on nodes that are neither selected nor connected to
    // the active node.
    QORPixelImage* button = _PlusIcon;
    // A selected node keeps the normal icon without asking the model. For others, a connection in
    // either direction is enough.
    if (!selected) {
        unsigned char incoming = 0;
        unsigned char outgoing = 0;
        _GraphModel->IsConnectedToActiveNode(node, incoming, outgoing);
        if (!incoming && !outgoing) button = _PlusGrayedIcon;
    }
    for (const auto direction : {QORILumGraphNode::Incoming, QORILumGraphNode::Outgoing}) {
        float bx = 0.0f;
        float by = 0.0f;
        int bw = 0;
        int bh = 0;
        // _GetButtonPlace returns false for a direction that is already expanded, so only
        // collapsed sides get a button.
        if (button && _GetButtonPlace(node, direction, bx, by, bw, bh)) DrawImage(bx, by, button, kImageFactor);
    }
    _DrawFocusRing(node);
    return rc;
}

// Gives the button's top left corner in drawing coordinates, and its size. The outputs are written
// only when the result is true.
bool QORLumGraphViewBase::_GetButtonPlace(const QORIMdgNode_var& node, QORILumGraphNode::GraphDirection direction,
                                          float& x, float& y, int& bw, int& bh) {
    if (!_GraphModel || !node || _GraphModel->IsExpanded(node, direction)) return false;
    LoadButtonImage(_PlusIcon, "I_LumTreePlus");
    LoadButtonImage(_PlusGrayedIcon, "I_LumTreePlusGrayed");
    // Both buttons are drawn at one size.
    QORPixelImage* icon = _PlusIcon ? _PlusIcon : _PlusGrayedIcon;
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    if (!icon || !p1 || !p2) return false;
    float sx = 0.0f;
    float sy = 0.0f;
    _GetDrawOffset(sx, sy);
    icon->GetSize(bw, bh);
    // Centred where the node's hit test has the button (QORLumButtonCentre).
    const bool incoming = direction == QORILumGraphNode::Incoming;
    const QORMathPoint2D centre = QORLumButtonCentre(QORLumNodeDirection(node.get()), *p1, *p2, incoming);
    x = (static_cast<float>(centre.x) - sx) - static_cast<float>(bw) * 0.5f;
    // The height is halved in whole numbers, unlike the width: an icon of 33 by 33 moves left by
    // 16.5 but up by 16.
    y = (static_cast<float>(centre.y) - sy) - static_cast<float>(bh / 2);
    return true;
}

void QORLumGraphViewBase::_ShowCenteredText(const QORUnicodeString& text, const QORUnicodeString& iconName) {
    int iw = 0;
    int ih = 0;
    QORPixelImage* icon = iconName.IsEmpty() ? nullptr : QORGetStaticIcon(iconName, kMessageIconSize);
    if (icon) {
        icon->GetSize(iw, ih);
        // Added only when there is an icon, so text alone is centred without a gap.
        iw += 10;  // the gap between icon and text
    }
    const int T = static_cast<int>(GetTextSize());
    const int tw = static_cast<int>(GetTextWidth(text, static_cast<float>(T)));
    // The window, not the virtual canvas.
    const int W = GetWidth();
    const int H = GetHeight();
    // Icon, gap and text are centred as one block: W = 400, tw = 120 and iw = 34 give x0 = 123.
    const auto x0 = static_cast<float>((W - tw - iw) / 2);
    const auto ym = static_cast<float>(H / 2);
    // With an icon, its top edge is at mid-height and the text is centred against it: ih = 24 and
    // T = 12 give ym + 6. Without one the offset is -6, which centres the text on mid-height
    // itself.
    const float textTop = static_cast<float>((ih - T) / 2) + ym;

    // 10 of room on each side, 14 above the text, 28 more than a line high.
    const float boxX = x0 - 10.0f;
    const float boxY = textTop - 14.0f;
    const float boxWidth = static_cast<float>(iw + tw) + 20.0f;
    const float boxHeight = static_cast<float>(T) + 28.0f;
    // The fill goes first, since it would otherwise cover the icon and text. UpdateState sets the
    // opacity of both attribute sets used here.
    SetGAS(_FillGAS);
    FillRect(boxX, boxY, boxWidth, boxHeight);
    SetGAS(_DrawGAS);
    if (icon) DrawImage(x0, ym, icon, kImageFactor);
    DrawTextW(static_cast<float>(iw) + x0, textTop, text, 0.0f);
    DrawRect(boxX, boxY, boxWidth, boxHeight);
}

void QORLumGraphViewBase::UpdateState() {
    // The message box: an opaque light-yellow fill, drawn at opacity 0xF8.
    _FillGAS.Style = (_FillGAS.Style & 0x00FFFFFFu) | 0xFF000000u;
    _FillGAS.Colour = 0xFFFFE182u;
    _DrawGAS.Style = (_DrawGAS.Style & 0x00FFFFFFu) | 0xF8000000u;
}
