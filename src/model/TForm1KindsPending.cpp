// The window's parts that need the label, button, picture and memo kinds, while those are
// still being moved into the model: only shapes and timers are made. Deleted when the kinds
// are here.
#include "model/TForm1.h"

#include <utility>

namespace autorun {

namespace {

using CreatorFunction = void (*)(const CreatorContext&, int32_t);

constexpr std::pair<std::string_view, CreatorFunction> objectTypes[] = {
    { "shape", shape_create },
    { "timer", timer_create },
};

}

CreatorFunction TForm1::creatorOf(std::string_view type)
{
    for (const auto& [name, create] : objectTypes) {
        if (type == name)
            return create;
    }
    return nullptr;
}

void TForm1::addAuxiliaryLabel() { }
void TForm1::addAuxiliaryPicture() { }
void TForm1::addAuxiliaryEditors() { }
TLbSpeedButton* TForm1::acceleratorButton(char) { return nullptr; }
void TForm1::SpeedButton1Click(TLbSpeedButton&) { }
void TForm1::clickButton(TLbSpeedButton&) { }
void TForm1::Label1MouseUp(TLabel&) { }
void TForm1::karMouseDown(TImage&) { }

}
