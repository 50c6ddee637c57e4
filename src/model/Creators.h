#pragma once

#include "model/TControl.h"
#include "toolkit/MenuFont.h"

#include <cstdint>
#include <string>

namespace autorun {

class ComponentRegistry;
class TImage;
class TLabel;
class TLbSpeedButton;
class TTimer;
class TVirtualIniFile;

// The window's handlers that the creators attach to new and reused objects.
class ObjectEvents {
public:
    virtual ~ObjectEvents() = default;
    virtual void SpeedButton1Click(TLbSpeedButton& button) = 0;
    virtual void Label1MouseUp(TLabel& label) = 0;
    virtual void karMouseDown(TImage& picture) = 0;
    virtual void Timer1Timer(TTimer& timer) = 0;
};

// What a creator works on: where the controls live, the window's name space, the menu in
// use and the program directory (menu text, ending in a separator).
struct CreatorContext {
    ControlSite site;
    ComponentRegistry& components;
    const TVirtualIniFile& menu;
    const std::string& programDir;
    ObjectEvents& events;
    // The font a new label, button or memo starts with: the window's.
    const MenuFont& windowFont;
};

// Each builds the object of section "obj_K" or reconfigures the object of its name and kind,
// applying the section's keys in the kind's order. They raise the name errors of the name
// space and the decoders' errors; what was applied before an error stays.
void txt_create(const CreatorContext& context, int32_t k);
void knk_create(const CreatorContext& context, int32_t k);
void richedit_create(const CreatorContext& context, int32_t k);
void pic_create(const CreatorContext& context, int32_t k);
void shape_create(const CreatorContext& context, int32_t k);
void timer_create(const CreatorContext& context, int32_t k);

}
