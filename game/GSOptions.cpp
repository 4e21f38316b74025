/*
 * Runs the options screen as a loop between the GUI controls and the application. FrameUpdate
 * first copies the values in force into the controls, then feeds them the game's input; a control
 * that changes reports through the forwarder to OnOutputEvent, which writes a registry value or
 * setting or posts an event, and a later frame's copy shows what took effect. Leaving has two
 * stages: leaving_ asks for it, then Update posts the change of state and sets left_. TearDown
 * undoes Init and may run twice, from Exit and from the destructor.
 */
#include "game/GSOptions.h"

#include <string>

#include "app/PlayerSettings.h"
#include "core/DebugOutput.h"
#include "core/Environment.h"
#include "core/StateRegistry.h"
#include "foundation/io/FileStream.h"
#include "foundation/registry/LocalRegistry.h"
#include "game/GSMenu.h"
#include "game/GameContext.h"
#include "game/TextTable.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/Controls.h"
#include "gui/controls/OptionCycler.h"
#include "gui/controls/Slider.h"
#include "gui/display/GUIComponentDisplayer.h"
#include "gui/loader/Loader.h"
#include "plugins/contracts/XInput.h"

namespace {

using Tamb::Gui::CCheckBox;
using Tamb::Gui::CComponent;
using Tamb::Gui::COptionCycler;
using Tamb::Gui::CSlider;
namespace ControlOutput = Tamb::Gui::ControlOutput;

constexpr const char* kDocument = "gui/options.xml";
constexpr const char* kTextFile = "gui/options-texts.xml";
constexpr const char* kLanguageKey = "GUI.Language";
constexpr int kTabKey = 0x0F;
constexpr int kEnterKey = 0x1C;
// The renderer cycler's entries.
constexpr int kAccelerated = 0;
constexpr int kSoftware = 1;

[[maybe_unused]] const bool registered = Tamb::Gamebase::StateRegistry().Register(
    CGSOptions::kName,
    [] { return std::unique_ptr<Tamb::ICloneAble>(std::make_unique<CGSOptions>()); }, true);

// Null when the root is missing, the ID is not found or the component is of another class, so
// callers must test the result; a control the document lacks is simply passed over.
template <class T>
T* Find(CComponent* root, int id) {
    return root != nullptr ? dynamic_cast<T*>(root->FindComponent(id)) : nullptr;
}

Tamb::Gui::CGUIComponentDisplayer& Displayer() {
    return Tamb::Gui::GuiDisplayer();
}

}  // namespace

CGSOptions::CGSOptions() = default;

// Covers a screen destroyed without Exit. After Exit the loader is already gone and TearDown
// returns at once.
CGSOptions::~CGSOptions() {
    TearDown();
}

// Makes a fresh screen rather than a member-wise copy: the forwarder holds a reference to its
// owner, and a copied one would go on reporting to the source.
std::unique_ptr<Tamb::ICloneAble> CGSOptions::Clone() const {
    auto options = std::make_unique<CGSOptions>();
    options->SetClassName(kName);
    return options;
}

void CGSOptions::Init() {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    auto& displayer = Displayer();
    Tamb::Gui::RegisterControls(displayer);
    if (context != nullptr) {
        displayer.SetDefaultFont(context->Font("SkyFont"));
    }
    std::string error;
    const std::string textFile = context != nullptr ? context->DataFile(kTextFile) : kTextFile;
    if (!Skyrend::LoadTextTable(textFile, texts_, error)) {
        DebugWarning("options screen: %s", error.c_str());
    }
    // The stored language decides the column, and table and registry are both brought to it before
    // the loader sees them. If the settings give column 1 while the registry still holds 0, the
    // registry is set to 1 here.
    Tamb::Gamebase::PlayerSettings* settings = context != nullptr ? context->Settings() : nullptr;
    const int column = Skyrend::LanguageColumn(settings != nullptr ? settings->Language() : "");
    texts_.SetColumn(static_cast<std::uint32_t>(column));
    Tamb::LocalRegistry* registry = context != nullptr ? context->Registry() : nullptr;
    if (registry != nullptr && registry->GetInteger(kLanguageKey) != column) {
        registry->SetInteger(kLanguageKey, column);
    }
    loader_ = std::make_unique<Tamb::GUI::Loader>(displayer);
    Tamb::IO::FileStream file(context != nullptr ? context->DataFile(kDocument) : kDocument,
                              Tamb::IO::kModeRead);
    // A failure is not final. If no panel comes of it, panel_ stays null and FrameUpdate does
    // nothing, but Update still watches Escape, so the player can get out.
    if (!loader_->Load(file, &texts_, registry)) {
        DebugWarning("options screen: %s cannot be read", kDocument);
    }
    Build();
    // Added after Build, so output raised while the controls get their first values does not reach
    // OnOutputEvent as if the player had made a change.
    displayer.AddListener(&forwarder_);
}

// The components are handed over to the displayer; panel_ and hint_ are plain pointers to them,
// good until TearDown closes them.
void CGSOptions::Build() {
    auto& displayer = Displayer();
    if (auto panel = loader_->CreateByID(kPanel)) {
        panel_ = displayer.AddComponent(std::move(panel));
    }
    if (auto hint = loader_->CreateByID(kHint)) {
        hint_ = displayer.AddComponent(std::move(hint));
    }
    ShowCurrentValues();
    if (auto* first = Find<CSlider>(panel_, kFxVolume)) {
        displayer.SetFocus(first);
    }
}

void CGSOptions::ShowCurrentValues() {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    if (context == nullptr || panel_ == nullptr) {
        return;
    }
    if (auto* slider = Find<CSlider>(panel_, kFxVolume)) {
        slider->SetValue(context->Volume(false));
    }
    if (auto* slider = Find<CSlider>(panel_, kMusicVolume)) {
        slider->SetValue(context->Volume(true));
    }
    if (auto* box = Find<CCheckBox>(panel_, kFullScreen)) {
        box->SetChecked(context->IsFullScreen());
    }
    if (auto* cycler = Find<COptionCycler>(panel_, kRenderer);
        cycler != nullptr && !rendererAsked_) {
        cycler->SetIndex(context->IsAcceleratedRenderer() ? kAccelerated : kSoftware);
    }
    if (auto* cycler = Find<COptionCycler>(panel_, kLanguage)) {
        // Taken from the text table, not the settings, so the cycler names the language the
        // captions are using.
        cycler->SetIndex(static_cast<int>(texts_.GetColumn()));
    }
}

void CGSOptions::Exit() {
    TearDown();
}

// The loader doubles as the sign that the screen is built. The listener goes first, so closing the
// components cannot call back into a screen being taken apart.
void CGSOptions::TearDown() {
    if (loader_ == nullptr) {
        return;
    }
    auto& displayer = Displayer();
    displayer.RemoveListener(&forwarder_);
    // The hottips the loader made live at the top of the displayer.
    std::vector<CComponent*> open;
    for (CComponent* top : {panel_, hint_}) {
        if (top != nullptr) {
            open.push_back(top);
        }
    }
    std::vector<CComponent*> closing = open;
    // Walks both trees with an explicit stack to collect the hottips before anything is closed,
    // while the components can still be asked for them. Children are visited for their tips but
    // not put on the closing list themselves.
    while (!open.empty()) {
        CComponent* component = open.back();
        open.pop_back();
        if (CComponent* tip = loader_->HottipOf(component)) {
            closing.push_back(tip);
        }
        open.insert(open.end(), component->Children().begin(), component->Children().end());
    }
    for (CComponent* component : closing) {
        displayer.CloseComponent(component);
    }
    displayer.PurgeDeleted();
    panel_ = hint_ = nullptr;
    loader_.reset();
    // The font belongs to the game context, so the displayer must not keep it once the screen is
    // gone.
    displayer.SetDefaultFont(nullptr);
    // The input goes back to the displayer only if the environment still offers the same service;
    // one removed or replaced meanwhile would be a stale pointer.
    if (setAsideInput_ != nullptr &&
        Tamb::Service::GlobalEnvironment().GetService("Input") == setAsideInput_) {
        displayer.OnServiceAdded("Input", setAsideInput_);
    }
    setAsideInput_ = nullptr;
}

void CGSOptions::Render(Vantor::X2dRenderer* renderer) {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    if (renderer == nullptr || context == nullptr) {
        return;
    }
    auto& displayer = Displayer();
    // A renderer switch makes new fonts; the controls follow the displayer's default.
    Tamb::Interface::IFont* font = context->Font("SkyFont");
    if (font != displayer.GetDefaultFont()) {
        displayer.SetDefaultFont(font);
    }
    // Drawn before the components, so they cover it where they overlap.
    renderer->DrawTextCentred(font, 320, 40, "SKYREND", 0xFFFFFF00);
    displayer.DisplayComponents(&displayer);
}

// Escape and the back button meet in leaving_; left_ then makes sure the change is posted once,
// however many updates run before it is delivered.
void CGSOptions::Update() {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    if (context == nullptr || left_) {
        return;
    }
    if (context->KeyPressed(Vantor::Keys::kEscape)) {
        leaving_ = true;
    }
    if (leaving_) {
        // The press that left must not act again on the title (fire would start a game).
        left_ = true;
        context->ForgetPresses();
        context->Post("App.ChangeState", CGSMenu::kName);
    }
}

void CGSOptions::FrameUpdate(float /*elapsed*/) {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    if (context == nullptr || panel_ == nullptr || leaving_) {
        return;
    }
    if (rendererAsked_) {
        // The switch was carried out (or fell back) at the last delivery point.
        rendererAsked_ = false;
        // Stores what the context now reports, not what was asked for: if accelerated was chosen
        // but the switch fell back, "basic" is saved.
        if (Tamb::Gamebase::PlayerSettings* settings = context->Settings()) {
            settings->SetRenderer(context->IsAcceleratedRenderer() ? "accelerated" : "basic");
        }
    }
    // Must come before the input: a click then acts on the value in force, and the control's new
    // value is not overwritten in the same frame.
    ShowCurrentValues();
    FeedInput();
}

void CGSOptions::FeedInput() {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    auto& displayer = Displayer();
    // The displayer's own device input would count every key twice.
    if (Tamb::Service::IService* input = displayer.GetInputService()) {
        setAsideInput_ = input;
        displayer.OnServiceRemoved("Input", input);
    }
    Vantor::XInput* input = context->Input();
    if (input == nullptr) {
        return;
    }
    const Platform::POINT mouse = context->Mouse();
    const int buttons = input->GetMouseButtons() & 3;
    const bool pressedNow = input->WasMouseButtonPressed(0);
    const auto send = [&](int state) {
        displayer.HandleEvent(Tamb::tInputEvent{Tamb::tInputEvent::kMouseState,
                                                Tamb::tInputEvent::PackPosition(mouse.x, mouse.y),
                                                state});
    };
    // With no button down before or after, buttons and buttons_ are both 0: this sends 1 and
    // stores 1, then the comparison below finds 0 against 1 and sends the release.
    if (pressedNow && (buttons & 1) == 0 && (buttons_ & 1) == 0) {
        // Pressed and released within one frame: still a click.
        send(buttons | 1);
        buttons_ = buttons | 1;
    }
    // A resting mouse sends nothing. The stored position starts at -1, -1, so the first frame
    // normally reports where the pointer is.
    if (mouse.x != mouse_.x || mouse.y != mouse_.y || buttons != buttons_) {
        mouse_ = mouse;
        buttons_ = buttons;
        send(buttons);
    }
    // Sends a whole keystroke at once, so no key is left down in the displayer if the screen
    // closes.
    const auto key = [&](int code) {
        displayer.HandleEvent(Tamb::tInputEvent{Tamb::tInputEvent::kKeyDown, code, 0});
        displayer.HandleEvent(Tamb::tInputEvent{Tamb::tInputEvent::kScanKey, 0, code});
        displayer.HandleEvent(Tamb::tInputEvent{Tamb::tInputEvent::kKeyUp, code, 0});
    };
    for (int code : {Vantor::Keys::kUp, Vantor::Keys::kDown, Vantor::Keys::kLeft,
                     Vantor::Keys::kRight, kTabKey, kEnterKey}) {
        if (context->KeyPressedThisFrame(code)) {
            key(code);
        }
    }
    // Fire is also the left button: a press on a control was a click; otherwise it presses
    // the control with the focus (Space, the controller's button).
    if (context->KeyPressedThisFrame(Vantor::Keys::kFire) && !leaving_) {
        const CComponent* under = displayer.HitTest(mouse, true, true);
        // The tab stop flag tells a control from its background, so a click on the bare panel
        // still counts as fire for the control with the focus.
        const bool onControl =
            under != nullptr && (under->GetFlags() & Tamb::Gui::Flags::kTabStop) != 0;
        if (!pressedNow || !onControl) {
            key(Vantor::Keys::kFire);
        }
    }
}

bool CGSOptions::OnOutputEvent(const Tamb::COutputEvent& event) {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    if (context == nullptr || panel_ == nullptr) {
        return false;
    }
    Tamb::LocalRegistry* registry = context->Registry();
    if (event.type == ControlOutput::kClicked && event.id == kBack) {
        Back();
        return true;
    }
    if (event.type != ControlOutput::kValueChanged) {
        return false;
    }
    const int value = static_cast<int>(event.p1);
    switch (event.id) {
        case kFxVolume:
        case kMusicVolume:
            if (registry != nullptr) {
                registry->SetInteger(event.id == kFxVolume ? "FX.Volume" : "Music.Volume", value);
            }
            if (event.id == kFxVolume) {
                // So the player hears the new level.
                context->PlaySound("Hit");
            }
            return true;
        case kFullScreen:
            // The event is a toggle and carries no target, so it is posted only when the box
            // differs from the mode in force. A checked box in full screen posts nothing; posting
            // there would switch back to a window.
            if ((value != 0) != context->IsFullScreen()) {
                context->Post("App.ToggleWindowMode");
            }
            return true;
        case kRenderer:
            if ((value == kAccelerated) != context->IsAcceleratedRenderer()) {
                rendererAsked_ = true;
                context->Post("App.ToggleAcceleration");
            }
            return true;
        case kLanguage:
            SetLanguage(value);
            return true;
        default:
            return false;
    }
}

// Expects a game context, which OnOutputEvent has checked. A column outside the language table is
// ignored before anything is stored.
void CGSOptions::SetLanguage(int column) {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    if (column < 0 || column >= Skyrend::kLanguageCount) {
        return;
    }
    if (Tamb::Gamebase::PlayerSettings* settings = context->Settings()) {
        settings->SetLanguage(Skyrend::kLanguages[column]);
    }
    if (Tamb::LocalRegistry* registry = context->Registry()) {
        // The loader follows the value and captions everything again.
        registry->SetInteger(kLanguageKey, column);
        return;
    }
    // Without a registry the loader has no value to follow, so the column and the captions of both
    // trees are changed by hand.
    texts_.SetColumn(static_cast<std::uint32_t>(column));
    for (CComponent* top : {panel_, hint_}) {
        if (top != nullptr) {
            loader_->ApplyCaptions(top);
        }
    }
}

// Only raises the flag, as it is called from inside the displayer's event handling; FrameUpdate
// then stops feeding the controls and the next Update leaves.
void CGSOptions::Back() {
    leaving_ = true;
}
