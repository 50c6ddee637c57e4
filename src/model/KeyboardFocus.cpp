#include "model/KeyboardFocus.h"

#include "model/MenuText.h"
#include "ini/TVirtualIniFile.h"
#include "model/ComponentRegistry.h"
#include "model/TControl.h"
#include "model/TImage.h"
#include "model/TLabel.h"
#include "model/TLbSpeedButton.h"
#include "model/TRichEdit.h"

#include <algorithm>
#include <string_view>

namespace autorun {

namespace {

// Read with this as the default, a missing key is told from an empty one.
constexpr std::string_view missing = "\x01missing";

TControl* objectControl(Component& component)
{
    if (component.isAuxiliary() || !isObjectKind(component.kind()) || component.kind() == ComponentKind::Timer)
        return nullptr;
    return static_cast<TControl*>(&component);
}

// The caption as drawn: "&" before a character is not shown, "&&" shows one "&".
std::string withoutAccelerators(std::string_view caption)
{
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

}

KeyboardFocus::KeyboardFocus(const ComponentRegistry& components, WindowPeer& window)
    : m_components(components), m_window(window)
{
}

bool KeyboardFocus::takesFocus(const Component& component)
{
    const TControl* control = objectControl(const_cast<Component&>(component));
    if (!control || !control->isVisible() || !control->isEnabled())
        return false;
    switch (component.kind()) {
    case ComponentKind::Button:
        return true;
    case ComponentKind::Label:
    case ComponentKind::Picture:
        return control->hasScript();
    case ComponentKind::Memo:
        return !static_cast<const TRichEdit&>(component).isReadOnly();
    default:
        return false;
    }
}

std::vector<TControl*> KeyboardFocus::chain() const
{
    std::vector<TControl*> reached;
    for (Component* component : m_components.components()) {
        if (takesFocus(*component))
            reached.push_back(static_cast<TControl*>(component));
    }
    // A reused object keeps its place among the components; the author's order is the
    // sections'.
    std::stable_sort(reached.begin(), reached.end(), [](const TControl* a, const TControl* b) { return a->tag() < b->tag(); });
    return reached;
}

TControl* KeyboardFocus::focused() const
{
    if (!m_number)
        return nullptr;
    for (TControl* control : chain()) {
        if (control->tag() == *m_number)
            return control;
    }
    return nullptr;
}

void KeyboardFocus::focus(TControl* control)
{
    m_number = control ? std::optional<int32_t>(control->tag()) : std::nullopt;
    m_window.showFocus(control ? &control->peer() : nullptr, m_ring);
}

void KeyboardFocus::keyboardUsed()
{
    if (m_ring == FocusRing::Shown)
        return;
    m_ring = FocusRing::Shown;
    if (TControl* control = focused())
        focus(control);
}

void KeyboardFocus::step(Step direction)
{
    m_ring = FocusRing::Shown;
    const std::vector<TControl*> reached = chain();
    if (reached.empty()) {
        focus(nullptr);
        return;
    }
    const auto at = std::find_if(reached.begin(), reached.end(),
        [this](const TControl* control) { return m_number && control->tag() == *m_number; });
    const auto count = static_cast<std::ptrdiff_t>(reached.size());
    std::ptrdiff_t index = 0;
    if (at == reached.end())
        index = direction == Step::Next ? 0 : count - 1;
    else
        index = ((at - reached.begin()) + (direction == Step::Next ? 1 : count - 1)) % count;
    focus(reached[static_cast<size_t>(index)]);
}

void KeyboardFocus::restore(const TVirtualIniFile& menu)
{
    for (Component* component : m_components.components()) {
        if (TControl* control = objectControl(*component))
            control->setHasScript(menu.ReadString(objectSection(control->tag()), "run1", missing) != missing);
    }
    if (TControl* kept = focused()) {
        focus(kept);
        return;
    }
    const std::vector<TControl*> reached = chain();
    focus(reached.empty() ? nullptr : reached.front());
}

void KeyboardFocus::settle()
{
    if (m_number && focused())
        return;
    const std::vector<TControl*> reached = chain();
    if (!m_number && reached.empty())
        return;
    focus(reached.empty() ? nullptr : reached.front());
}

void KeyboardFocus::follow(TControl& control)
{
    if (m_number && *m_number == control.tag())
        return;
    if (takesFocus(control))
        focus(&control);
}

void clickAsPointer(TControl& control)
{
    switch (control.kind()) {
    case ComponentKind::Button:
        static_cast<TLbSpeedButton&>(control).click();
        break;
    case ComponentKind::Label:
        static_cast<TLabel&>(control).mouseUp();
        break;
    case ComponentKind::Picture:
        static_cast<TImage&>(control).mouseDown();
        break;
    default:
        break;
    }
}

AccessibleDescription describeForScreenReaders(const TControl& control)
{
    using Role = AccessibleDescription::Role;
    switch (control.kind()) {
    case ComponentKind::Button:
        return { Role::PushButton, withoutAccelerators(static_cast<const TLbSpeedButton&>(control).caption()) };
    case ComponentKind::Label:
        return { control.hasScript() ? Role::PushButton : Role::StaticText,
            withoutAccelerators(static_cast<const TLabel&>(control).caption()) };
    case ComponentKind::Picture:
        return { control.hasScript() ? Role::PushButton : Role::Graphic, static_cast<const TImage&>(control).altText() };
    case ComponentKind::Memo: {
        const auto& memo = static_cast<const TRichEdit&>(control);
        return { memo.isReadOnly() ? Role::ReadOnlyText : Role::EditableText, memo.text() };
    }
    default:
        return {};
    }
}

}
