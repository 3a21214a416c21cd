#include "platform/window/classlib/geometry.h"

const TColor TColor::Black(0, 0, 0), TColor::White(255, 255, 255), TColor::LtGray(192, 192, 192),
    TColor::Gray(128, 128, 128), TColor::LtRed(255, 0, 0), TColor::LtGreen(0, 255, 0), TColor::LtBlue(0, 0, 255),
    TColor::LtYellow(255, 255, 0), TColor::None(kNoneValue);
const TColor TColor::Sys3dFace = System(COLOR_BTNFACE), TColor::Sys3dShadow = System(COLOR_BTNSHADOW),
             TColor::Sys3dHilight = System(COLOR_BTNHIGHLIGHT), TColor::Sys3dDkShadow = System(COLOR_3DDKSHADOW),
             TColor::SysWindow = System(COLOR_WINDOW), TColor::SysWindowText = System(COLOR_WINDOWTEXT),
             TColor::SysHighlight = System(COLOR_HIGHLIGHT), TColor::SysHighlightText = System(COLOR_HIGHLIGHTTEXT),
             TColor::SysGrayText = System(COLOR_GRAYTEXT), TColor::SysBtnText = System(COLOR_BTNTEXT),
             TColor::SysActiveCaption = System(COLOR_ACTIVECAPTION), TColor::SysCaptionText = System(COLOR_CAPTIONTEXT);
