// Loads the recording plug-in (a separately built shared library) and calls every slot of
// every contract through the engine's headers: each call must arrive at the operation of the
// same slot with its arguments intact, and its result must come back.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/ImageFormat.h"
#include "plugins/contracts/PluginAbi.h"
#include "plugins/contracts/X2dRenderer.h"
#include "plugins/contracts/XInput.h"
#include "plugins/contracts/XMusic.h"
#include "plugins/contracts/XSound.h"
#include "tests/plugins/contracts/fixture/CallRecord.h"

namespace {

using namespace Vantor;
using ContractFixture::CallRecord;
using Platform::POINT;

// Makes a pointer with a recognisable address and no object behind it, so it may be passed on and
// compared but not dereferenced. The expected texts show such a pointer as "p" and its address in
// hex: Fake at 0xA0 is expected as "pa0".
template <class T>
T* Fake(std::uintptr_t address) {
    return reinterpret_cast<T*>(address);
}

// Turns a returned pointer into a number that fits Case::result. The rows expect a returned
// pointer to equal sixteen times the slot number, so slot 35 must give 35 * 16 = 560.
long long Address(const void* p) {
    return static_cast<long long>(reinterpret_cast<std::uintptr_t>(p));
}
// Carries one decimal place of a float into an integer result: 17.5 becomes 175 and 34.5 becomes
// 345. The cast truncates, so it suits values such as halves, which a float holds exactly; others
// could land one too low.
long long Tenths(float f) {
    return static_cast<long long>(f * 10.0f);
}
// Gives 1 when the text matches, so a returned string can be checked through the same integer
// result as other calls. Null counts as a mismatch, because strcmp must not be given a null
// pointer.
long long Is(const char* text, const char* expected) {
    return text != nullptr && std::strcmp(text, expected) == 0 ? 1 : 0;
}

// One row of a contract table. Building a row calls nothing; Check runs the call later and
// compares what was recorded with the fields here.
struct Case {
    int slot;
    // Arguments in the recorder's notation, separated by commas: strings in single quotes,
    // pointers as "p" plus hex, null pointers as "null", and structs as bracketed fields separated
    // by spaces. It is empty for calls without input arguments, even if they fill output
    // parameters.
    std::string arguments;
    // What the call must return as an integer. A bool true converts to 1, and a row for a void
    // function expects 0.
    long long result;
    // Wraps calls with different signatures in one type. Void functions are written as "call,
    // 0LL", where the comma operator runs the call first and then supplies the zero.
    std::function<long long()> call;
};

// Shares one loaded copy of the library between the tests of this suite, so the object pointers
// and the call record they fetch come from the same instance.
class ContractLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // RTLD_NOW resolves undefined symbols during loading, so a missing function shows up here
        // and not in the middle of a slot call. RTLD_LOCAL keeps the library's symbols out of the
        // lookup for libraries loaded later.
        library = dlopen(CONTRACT_FIXTURE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    static void TearDownTestSuite() {
        // The handle is still null if loading failed, and then there is nothing to close.
        if (library != nullptr) {
            dlclose(library);
            // Symbols and objects taken from the library are invalid after the unload, so the
            // handle is cleared with them.
            library = nullptr;
        }
    }

    // Looks up an exported name and returns it as the type the caller asks for. Neither the
    // compiler nor dlsym checks that type, so T must match the signature the library was built
    // with. An unknown name gives null.
    template <class T>
    static T Symbol(const char* name) {
        void* symbol = dlsym(library, name);
        return reinterpret_cast<T>(symbol);
    }

    // Returns a reference to a record the library owns, not a copy, so it has to be read before
    // the library is unloaded.
    static const CallRecord& Last() {
        return *Symbol<ContractFixture::LastCallFunction>("FixtureLastCall")();
    }

    // Runs the rows in order and compares the recorded interface, slot and arguments as well as
    // the result. A call that lands in a neighbouring slot is therefore noticed even when both
    // slots return the same value. The EXPECT macros let the loop go on, so one run reports
    // several broken slots.
    static void Check(int interface, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // The call has to come before Last(), which would otherwise still describe the
            // previous row.
            const long long result = c.call();
            const CallRecord& last = Last();
            EXPECT_EQ(last.interface, interface) << "slot " << c.slot;
            EXPECT_EQ(last.slot, c.slot);
            // Building a std::string makes this a comparison of contents and not of addresses.
            EXPECT_EQ(std::string(last.arguments), c.arguments) << "slot " << c.slot;
            EXPECT_EQ(result, c.result) << "slot " << c.slot;
        }
    }

    // Service slots 1-7 are shared by every contract that is a service.
    static std::vector<Case> ServiceCases(Tamb::IService* service) {
        // The lambdas below run after this function has returned. They capture this pointer and
        // the service pointer by value, so nothing refers back to the locals here. The service
        // object itself must live until Check has finished.
        Tamb::IService* other = Fake<Tamb::IService>(0xA0);
        return {
            {1, "'AssetLoader.AssetsLoaded',pa0", 1,
             [=] { return service->OnNotify("AssetLoader.AssetsLoaded", other); }},
            {2, "'Sound',pa0", 0, [=] { return service->OnServiceAdded("Sound", other), 0LL; }},
            {3, "'Sound',pa0", 0, [=] { return service->OnServiceRemoved("Sound", other), 0LL; }},
            {4, "", 0, [=] { return service->OnInit(), 0LL; }},
            {5, "", 0, [=] { return service->OnExit(), 0LL; }},
            {6, "'GUI','Ping'", 1, [=] { return service->Notify("GUI", "Ping"); }},
            {7, "pe0", 0,
             [=] { return service->SetEnvironment(Fake<Tamb::IEnvironment>(0xE0)), 0LL; }},
        };
    }

    // Static because the suite-level set-up and tear-down are static and run outside any single
    // test object.
    static void* library;
};

// Null until dlopen succeeds, which is the state TearDownTestSuite tests for.
void* ContractLibrary::library = nullptr;

// Placeholder addresses, expected as "pe0" and "pd0". At namespace scope they can be used inside
// the lambdas without being captured.
Tamb::IEnvironment* const kEnvironment = Fake<Tamb::IEnvironment>(0xE0);
Platform::HWND const kWindow = Fake<Platform::Window>(0xD0);

TEST_F(ContractLibrary, ExportsTheEntryPointsAndAMatchingAbiRecord) {
    // The pointer is tested before it is called, since dlsym returns null for a name that is not
    // exported. The same record must then match for the renderer kind and be refused for the sound
    // kind, which shows that the check looks at the kind too.
    auto abi = Symbol<PluginAbiFunction>(kAbiEntryName);
    ASSERT_NE(abi, nullptr);
    EXPECT_EQ(CheckPluginAbi(abi(), PluginKind::Renderer), AbiCheck::Match);
    EXPECT_EQ(CheckPluginAbi(abi(), PluginKind::Sound), AbiCheck::WrongKind);
    EXPECT_NE(Symbol<GetInterfaceFunction>(kInterfaceEntryName), nullptr);
}

TEST_F(ContractLibrary, RendererSlotsArriveInOrder) {
    // static_cast does no run-time check, so the library behind this entry point must really
    // provide a renderer.
    auto* renderer = static_cast<X2dRenderer*>(Symbol<GetInterfaceFunction>(kInterfaceEntryName)());
    ASSERT_NE(renderer, nullptr);
    X2dTexture* texture = Fake<X2dTexture>(0x100);
    IFont* font = Fake<IFont>(0x200);
    // Stands in for an image whose address alone is compared. Static storage keeps that address
    // fixed while the rows run, and the alignment and size leave room for the reference made from
    // it.
    alignas(16) static unsigned char imageStorage[512];
    // Rows that use this reference capture it as &image. A plain [=] would copy the ImageData into
    // the lambda, and the recorded address would then differ from imageText.
    auto& image = *reinterpret_cast<Tamb::Graphic::ImageData*>(imageStorage);
    // The address is known only at run time, so the expected text is built here in the same form
    // as the fixed ones: "p" and lower-case hex without a 0x prefix.
    const std::string imageText = "p" + [] {
        char text[32];
        // 32 characters are enough: a 64-bit address needs at most 16 hex digits and the
        // terminator.
        std::snprintf(
            text, sizeof text, "%llx",
            static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(imageStorage)));
        return std::string(text);
    }();
    // The fields get distinct values so that a swapped or shifted member changes the text. The
    // recorded order is image, width, height, x, y, which gives "S(p100 16 8 32 48)".
    ImageSection section;
    section.image = texture;
    section.width = 16;
    section.height = 8;
    section.x = 32;
    section.y = 48;
    const std::string sectionText = "S(p100 16 8 32 48)";
    const auto format = Tamb::Graphic::ImageFormat::A8R8G8B8;

    std::vector<Case> cases = ServiceCases(renderer);
    // Integer getters are mostly expected to return their own slot number, which exposes a call
    // that reached the wrong slot. Colours are recorded as unsigned decimals, so 0xFF000000 is
    // expected as 4278190080. The section is captured by value, so each lambda that draws it holds
    // its own copy.
    const std::vector<Case> rendererCases = {
        {8, "", 1, [=] { return Is(renderer->GetRendererName(), "slot 8"); }},
        {9, "", 1, [=] { return renderer->IsAccelerated(); }},
        {10, "", 10, [=] { return renderer->GetMaxTextureSize(); }},
        {11, "true", 1, [=] { return renderer->SetVSync(true); }},
        {12, "4278190080", 0, [=] { return renderer->SetClearColour(0xFF000000u), 0LL; }},
        {13, "", 0, [=] { return renderer->ClearScreen(), 0LL; }},
        {14, "", 1, [=] { return renderer->IsReady(); }},
        {15, "", 15, [=] { return renderer->GetFrameCount(); }},
        {16, "640,480,16,pd0,false,pe0", 1,
         [=] { return renderer->Init(640, 480, 16, kWindow, false, kEnvironment); }},
        {17, "", 0, [=] { return renderer->Release(), 0LL; }},
        {18, "", 0, [=] { return renderer->ReleaseDevice(), 0LL; }},
        {19, "", 0, [=] { return renderer->OnWindowSized(), 0LL; }},
        {20, "", 1, [=] { return renderer->RestoreDevice(); }},
        {21, "", 1, [=] { return renderer->BeginFrame(); }},
        {22, "", 0, [=] { return renderer->EndFrame(), 0LL; }},
        {23, "null,R(1 2 3 4)", 0,
         [=] {
             // Passed by address but expected as its contents, "R(1 2 3 4)", so the rectangle must
             // be readable during the call. The null first argument covers the other pointer case.
             static const Platform::RECT target{1, 2, 3, 4};
             return renderer->Present(nullptr, &target), 0LL;
         }},
        {24, "", 1, [=] { return renderer->ToggleFullScreen(); }},
        {25, "false", 1, [=] { return renderer->SetFullScreen(false); }},
        {26, "", 1, [=] { return renderer->IsFullScreen(); }},
        {27, "", 297,
         [=] {
             // Both start at zero, so a total of 297 has to come from values written by the slot
             // through the references.
             int w = 0, h = 0;
             renderer->GetOutputSize(w, h);
             return static_cast<long long>(w + h);
         }},
        {28, "C(1 2 3 4 0 1)", 0,
         [=] {
             // The last field is a float, and 1.0f is expected as "1" without a decimal part.
             return renderer->SetClip(tClipRect{1, 2, 3, 4, 0, 1.0f}), 0LL;
         }},
        {29, "", 29,
         [=] {
             tClipRect clip;
             renderer->GetClip(clip);
             return static_cast<long long>(clip.width);
         }},
        {30, "", 30, [=] { return renderer->GetScreenWidth(); }},
        {31, "", 31, [=] { return renderer->GetScreenHeight(); }},
        {32, "", 32, [=] { return renderer->GetScreenDepth(); }},
        {33, "F7", 1, [=] { return renderer->SupportsFormat(format); }},
        {34, "", 34, [=] { return static_cast<long long>(renderer->GetPreferredFormat()); }},
        {35, "64,32,F7", 35 * 16, [=] { return Address(renderer->CreateTexture(64, 32, format)); }},
        {36, "'gfx/a.tga',F7,16711935", 36 * 16,
         [=] { return Address(renderer->LoadTexture("gfx/a.tga", format, 0xFF00FF)); }},
        {37, "p100", 0, [=] { return renderer->ReleaseTexture(texture), 0LL; }},
        {38, "p100," + imageText + ",0", 1,
         [=, &image] { return renderer->UpdateTexture(texture, image, 0); }},
        {39, imageText + ",5", 39 * 16,
         [=, &image] { return Address(renderer->CreateTextureFromImage(image, 5)); }},
        {40, "p100," + imageText, 1, [=, &image] { return renderer->ReadTexture(texture, image); }},
        {41, "'font.tga',2,0", 41 * 16,
         [=] { return Address(renderer->LoadFont("font.tga", 2, 0)); }},
        {42, "", 42 * 16, [=] { return Address(renderer->CreateConsoleFont()); }},
        {43, "p200", 0, [=] { return renderer->ReleaseFont(font), 0LL; }},
        {44, "p200,'abc'", 44, [=] { return renderer->GetTextWidth(font, "abc"); }},
        {45, "p200,4,450,'quit',4294902015", 0,
         [=] { return renderer->DrawText(font, 4, 450, "quit", 0xFFFF00FF), 0LL; }},
        {46, "p200,320,2,'SCORE',4278255360", 0,
         [=] { return renderer->DrawTextCentred(font, 320, 2, "SCORE", 0xFF00FF00), 0LL; }},
        {47, "p200,600,2,null,1", 0,
         [=] { return renderer->DrawTextRight(font, 600, 2, nullptr, 1), 0LL; }},
        {48, "(1 2),(3 4),5", 0,
         [=] {
             return renderer->DrawLine(POINT{1, 2}, POINT{3, 4}, 5), 0LL;
         }},
        {49, "1,2,3", 0, [=] { return renderer->DrawPixel(1, 2, 3), 0LL; }},
        {50, "0,0,640,480,4278190080", 0,
         [=] { return renderer->FillRect(0, 0, 640, 480, 0xFF000000u), 0LL; }},
        {51, "1,2,3,4,5", 0, [=] { return renderer->DrawRect(1, 2, 3, 4, 5), 0LL; }},
        {52, "10,20," + sectionText, 0,
         [=] { return renderer->DrawSection(10, 20, section), 0LL; }},
        {53, "10,20,p100", 0, [=] { return renderer->DrawImage(10, 20, texture), 0LL; }},
        {54, "1,2,3,4," + sectionText, 0,
         [=] { return renderer->DrawSectionScaled(1, 2, 3, 4, section), 0LL; }},
        {55, "1,2," + sectionText + ",128", 0,
         [=] { return renderer->DrawSectionAlpha(1, 2, section, 128), 0LL; }},
        {56, "1,2," + sectionText + ",90,1.5", 0,
         [=] { return renderer->DrawSectionRotated(1, 2, section, 90.0f, 1.5f), 0LL; }},
        {57, "1,2,3,4,p100", 0,
         [=] { return renderer->DrawImageScaled(1, 2, 3, 4, texture), 0LL; }},
        {58, "1", 0, [=] { return renderer->SetBlendMode(1), 0LL; }},
        {59, "", 59, [=] { return renderer->GetBlendMode(); }},
        {60, "5,6," + sectionText + ",4294902015,1", 0,
         [=] { return renderer->DrawSectionKeyed(5, 6, section, 0xFFFF00FF, 1), 0LL; }},
        {61, "5,6," + sectionText + ",4294902015,4294951104,1", 0,
         [=] {
             // Two different colours are used so that exchanging them shows: 0xFFFF00FF is
             // recorded as 4294902015 and 0xFFFFC0C0 as 4294951104.
             return renderer->DrawSectionTinted(5, 6, section, 0xFFFF00FF, 0xFFFFC0C0, 1), 0LL;
         }},
        {62, "5,6," + sectionText + ",0,3", 0,
         [=] { return renderer->DrawSectionFlipped(5, 6, section, 0, 3), 0LL; }},
        {63, "(1 2),(3 4),(5 6),7", 0,
         [=] {
             return renderer->FillTriangle(POINT{1, 2}, POINT{3, 4}, POINT{5, 6}, 7), 0LL;
         }},
        {64, "1,2,3,4", 0, [=] { return renderer->DrawCircle(1, 2, 3, 4), 0LL; }},
        {65, "1,2,3,4", 0, [=] { return renderer->FillCircle(1, 2, 3, 4), 0LL; }},
        {66, "(5 6),3,7", 0,
         [=] {
             // The expected text "(5 6),3,7" holds the array's last point, the count and the
             // colour. The point at index 2 matches only if the pointer and the count of 3 both
             // arrive correctly.
             static const POINT points[] = {{1, 2}, {3, 4}, {5, 6}};
             return renderer->DrawPolyline(points, 3, 7), 0LL;
         }},
        {67, "1,2,3,4,5,6", 0, [=] { return renderer->FillGradient(1, 2, 3, 4, 5, 6), 0LL; }},
        {68, "2147483648", 0, [=] { return renderer->SetFadeColour(0x80000000u), 0LL; }},
        {69, imageText, 1, [=, &image] { return renderer->CaptureScreen(image); }},
        {70, "7,8", 70, [=] { return renderer->GetPixel(7, 8); }},
        {71, "", 71, [=] { return renderer->GetDrawCallCount(); }},
        {72, "320,240", 1, [=] { return renderer->SetLogicalSize(320, 240); }},
        {73, "'shot1.tga'", 1, [=] { return renderer->SaveScreenshot("shot1.tga"); }},
        {74, "", 74,
         [=] {
             POINT origin;
             renderer->GetOrigin(origin);
             // Packs two outputs into one number, so x = 7 and y = 4 give 74, while the swapped
             // pair would give 47.
             return static_cast<long long>(origin.x * 10 + origin.y);
         }},
        {75, "(-3 9)", 0,
         [=] {
             // The negative coordinate checks that the sign survives the call.
             return renderer->SetOrigin(POINT{-3, 9}), 0LL;
         }},
    };
    // The renderer continues the service numbering, so slots 1-7 and 8-75 form one table that is
    // checked under one interface number.
    cases.insert(cases.end(), rendererCases.begin(), rendererCases.end());
    Check(ContractFixture::kRenderer, cases);
}

TEST_F(ContractLibrary, InputSlotsAndItsOtherInterfacesArriveInOrder) {
    // The input object has its own export instead of the general interface entry point. The cast
    // is unchecked, so the name and the type must belong together.
    auto* input = static_cast<XInput*>(Symbol<ContractFixture::ObjectFunction>("FixtureInput")());
    ASSERT_NE(input, nullptr);
    std::vector<Case> cases = ServiceCases(input);
    const std::vector<Case> inputCases = {
        {8, "pe0,pd0", 1, [=] { return input->Init(kEnvironment, kWindow); }},
        {9, "", 0, [=] { return input->Release(), 0LL; }},
        {10, "", 1, [=] { return Is(input->GetInputName(), "slot 10"); }},
        {11, "", 0, [=] { return input->Acquire(), 0LL; }},
        {12, "", 0, [=] { return input->Unacquire(), 0LL; }},
        {13, "640,480", 0, [=] { return input->SetMouseArea(640, 480), 0LL; }},
        {14, "true", 0, [=] { return input->EnableTextInput(true), 0LL; }},
        {15, "", 15, [=] { return input->GetControllerCount(); }},
        {16, "1,2", 1, [=] { return input->IsControllerButtonDown(1, 2); }},
        {17, "1,2", 175, [=] { return Tenths(input->GetControllerAxis(1, 2)); }},
        {18, "0", 1, [=] { return input->IsMouseButtonDown(0); }},
        {19, "1", 1, [=] { return input->WasMouseButtonPressed(1); }},
        {20, "2", 1, [=] { return input->WasMouseButtonReleased(2); }},
        {21, "", 21, [=] { return input->GetMouseButtons(); }},
        {22, "216", 1, [=] { return input->IsKeyDown(Keys::kFire); }},
        {23, "1", 1, [=] { return input->WasKeyReleased(Keys::kEscape); }},
        {24, "61", 1, [=] { return input->WasKeyPressed(Keys::kF3); }},
        {25, "", 25, [=] { return input->GetPressedKey(); }},
        {26, "200", 0, [=] { return input->ClearKey(Keys::kUp), 0LL; }},
        {27, "", 0, [=] { return input->ClearAllKeys(), 0LL; }},
        {28, "", 1, [=] { return input->IsShiftDown(); }},
        {29, "", 1, [=] { return input->IsCtrlDown(); }},
        {30, "", 1, [=] { return input->IsAltDown(); }},
        {31, "", 31, [=] { return input->GetModifiers(); }},
        {32, "", 1, [=] { return input->IsReverseTabDown(); }},
        {33, "", 33, [=] { return input->GetMouseWheel(); }},
        {34, "320,240", 0, [=] { return input->SetMousePosition(320, 240), 0LL; }},
        {35, "", 35, [=] { return input->GetMouseX(); }},
        {36, "", 36, [=] { return input->GetMouseY(); }},
        {37, "", 37,
         [=] {
             POINT p;
             input->GetMousePosition(p);
             // Tens and units keep the coordinates apart: 3 and 7 give the expected 37.
             return static_cast<long long>(p.x * 10 + p.y);
         }},
        {38, "", 38,
         [=] {
             POINT p;
             input->GetMouseDelta(p);
             return static_cast<long long>(p.x * 10 + p.y);
         }},
        {39, "", 1, [=] { return Is(input->GetTextInput(), "slot 39"); }},
        {40, "", 1, [=] { return input->GetEventProducer() != nullptr; }},
        {41, "", 1, [=] { return input->GetUpdater() != nullptr; }},
    };
    cases.insert(cases.end(), inputCases.begin(), inputCases.end());
    Check(ContractFixture::kInput, cases);

    // Fetching the producer is itself a call to slot 40. That does no harm here, because Check
    // reads the record again after each of its own calls.
    auto* producer = input->GetEventProducer();
    auto* listener = Fake<Tamb::IEventListener<Tamb::tInputEvent>>(0x300);
    // The packed position is expected as -327210, which is -5 * 65536 + 470: x sits above the low
    // 16 bits and y within them. The negative x checks that the sign is kept through packing and
    // the call.
    const Tamb::tInputEvent event{Tamb::tInputEvent::kMouseState,
                                  Tamb::tInputEvent::PackPosition(-5, 470), 1};
    // The producer is a separate interface with slots counted from 1 again, so its own interface
    // number tells these calls from the input slots with the same numbers.
    Check(ContractFixture::kInputProducer,
          {
              {1, "p300", 0, [=] { return producer->AddListener(listener), 0LL; }},
              {2, "p300", 0, [=] { return producer->RemoveListener(listener), 0LL; }},
              {3, "", 0, [=] { return producer->RemoveAllListeners(), 0LL; }},
              {4, "I(1 -327210 1)", 0, [=] { return producer->PostEvent(event), 0LL; }},
              {5, "I(1 -327210 1)", 1, [=] { return producer->SendEvent(event); }},
              {6, "", 0, [=] { return producer->ProcessListenerQueues(), 0LL; }},
          });
    auto* updater = input->GetUpdater();
    // The updater also restarts at slot 1 and has its own interface number. The float 0.05f is
    // expected in short form, as "0.05".
    Check(ContractFixture::kInputUpdater,
          {
              {1, "", 0, [=] { return updater->Reset(), 0LL; }},
              {2, "0.05", 0, [=] { return updater->Update(0.05f), 0LL; }},
          });
}

TEST_F(ContractLibrary, SoundSlotsArriveInOrder) {
    auto* sound = static_cast<XSound*>(Symbol<ContractFixture::ObjectFunction>("FixtureSound")());
    ASSERT_NE(sound, nullptr);
    XSoundSample* sample = Fake<XSoundSample>(0x400);
    // No samples exist at this address. The rows expect the pointer itself, "p500", next to the
    // count of 10, so the memory must not be read.
    const std::int16_t* samples = Fake<const std::int16_t>(0x500);
    // The other contracts are passed to ServiceCases directly; the sound contract hands out its
    // service side through AsService().
    std::vector<Case> cases = ServiceCases(sound->AsService());
    // Sound numbers its own slots from 1 and does not continue after the service slots, so these
    // rows stay in a table of their own.
    const std::vector<Case> soundCases = {
        {1, "pd0", 0, [=] { return sound->SetWindow(kWindow), 0LL; }},
        {2, "pe0,pd0,16", 1, [=] { return sound->Init(kEnvironment, kWindow, 16); }},
        {3, "", 1, [=] { return sound->Release(); }},
        {4, "", 0, [=] { return sound->StopAll(), 0LL; }},
        {5, "", 1, [=] { return sound->Update(); }},
        {6, "100,1", 1, [=] { return sound->SetVolume(100, 1); }},
        {7, "1", 7, [=] { return sound->GetVolume(1); }},
        {8, "'sfx/hit.wav',0,4", 8 * 16,
         [=] { return Address(sound->LoadSound("sfx/hit.wav", 0, 4)); }},
        {9, "p500,10,0", 9 * 16,
         [=] { return Address(sound->LoadSoundFromMemory(samples, 10, 0)); }},
        {10, "p500,10,22050", 10 * 16,
         [=] { return Address(sound->CreateSound(samples, 10, 22050)); }},
        {11, "p400,1,2,3,4,5,6.5,7.5", 11,
         [=] { return sound->PlayEx(sample, 1, 2, 3, 4, 5, 6.5f, 7.5f); }},
        {12, "p400,1.5,2.5,3.5,4,5,6", 12,
         [=] { return sound->Play3d(sample, 1.5f, 2.5f, 3.5f, 4, 5, 6); }},
        {13, "p400,2,3", 1234,
         [=] {
             // Starting at -1 exposes an output that is never written: if d kept its -1, the
             // result would be 1229 and not 1234.
             int a = -1, b = -1, c = -1, d = -1;
             // Each output takes one decimal place, so 1, 2, 3 and 4 give 1234 and any exchange of
             // them changes the number. A false return gives -1, which cannot be mistaken for the
             // expected value.
             return sound->GetSoundInfo(sample, 2, 3, &a, &b, &c, &d)
                        ? a * 1000 + b * 100 + c * 10 + d
                        : -1LL;
         }},
        {14, "p400", 1, [=] { return sound->ReleaseSound(sample); }},
        {15, "p400,80,-20", 1, [=] { return sound->SetSoundDefaults(sample, 80, -20); }},
        {16, "3,70,10", 1, [=] { return sound->SetChannelVolume(3, 70, 10); }},
        {17, "3", 1, [=] { return sound->StopChannel(3); }},
        {18, "", 18, [=] { return sound->GetPlayingCount(); }},
        {19, "p400,0", 1, [=] { return sound->Play(sample, 0); }},
        {20, "p400,1,2,3,4,5,6", 1, [=] { return sound->PlayAt(sample, 1, 2, 3, 4, 5, 6); }},
        {21, "p400", 1, [=] { return sound->StartLoop(sample); }},
        {22, "p400,2", 1, [=] { return sound->PlayOnChannel(sample, 2); }},
        {23, "p400,1,2,3,4", 1, [=] { return sound->PlayPositioned(sample, 1, 2, 3, 4); }},
        {24, "p400", 1, [=] { return sound->StopLoop(sample); }},
        {25, "p400", 1, [=] { return sound->Stop(sample); }},
        {26, "", 1, [=] { return sound->PauseAll(); }},
        {27, "p400", 1, [=] { return sound->PauseSound(sample); }},
        {28, "p400", 28, [=] { return sound->IsPlaying(sample); }},
        {29, "true", 0, [=] { return sound->SetMute(true), 0LL; }},
        {30, "16", 0, [=] { return sound->SetMaxChannels(16), 0LL; }},
        {31, "p400", 1, [=] { return sound->ResumeSound(sample); }},
        {32, "90", 1, [=] { return sound->SetMasterVolume(90); }},
        {33, "p400,-100", 1, [=] { return sound->SetSoundPan(sample, -100); }},
        {34, "p400", 345, [=] { return Tenths(sound->GetPitch(sample)); }},
        {35, "p400", 355, [=] { return Tenths(sound->GetGain(sample)); }},
        {36, "p400,1.5", 1, [=] { return sound->SetPitch(sample, 1.5f); }},
        {37, "p400", 37, [=] { return sound->GetSoundLength(sample); }},
        {38, "p400,0.5", 1, [=] { return sound->SetGain(sample, 0.5f); }},
        {39, "p400,-1", 1, [=] { return sound->SetLoopCount(sample, -1); }},
        {40, "4", 40, [=] { return sound->GetChannelVolume(4); }},
        {41, "4,2", 1, [=] { return sound->SetChannelPitch(4, 2.0f); }},
        {42, "4", 42, [=] { return sound->GetChannelPosition(4); }},
        {43, "4", 43, [=] { return sound->IsChannelPlaying(4); }},
        {44, "4,500", 1, [=] { return sound->SeekChannel(4, 500); }},
        {45, "p400", 45, [=] { return sound->GetSoundPriority(sample); }},
        {46, "p400,9", 1, [=] { return sound->SetSoundPriority(sample, 9); }},
        {47, "4,250", 1, [=] { return sound->FadeOutChannel(4, 250); }},
        {48, "9", 48, [=] { return sound->FindFreeChannel(9); }},
        {49, "", 1, [=] { return sound->ResumeAll(); }},
        {50, "1,2,3", 1, [=] { return sound->SetListenerPosition(1, 2, 3); }},
        {51, "4,1,2,3,5,6", 1, [=] { return sound->SetChannelPosition3d(4, 1, 2, 3, 5, 6); }},
        {52, "1,2,3,4,5,6,7,8,9,10,11,12", 1,
         [=] { return sound->SetListener(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12); }},
        {53, "2", 1, [=] { return sound->SetDistanceFactor(2); }},
        {54, "3", 1, [=] { return sound->SetRolloffFactor(3); }},
        {55, "4", 1, [=] { return sound->SetDopplerFactor(4); }},
        {56, "p400,30,60,50,1", 1, [=] { return sound->SetSoundCone(sample, 30, 60, 50, 1); }},
        {57, "4,1,2,3", 1, [=] { return sound->SetChannelVelocity(4, 1, 2, 3); }},
    };
    // Check sees only the rows it is given, so a forgotten row would pass unnoticed without this
    // count. ASSERT ends the test before any slot in the table is called.
    ASSERT_EQ(soundCases.size(), 57u);  // with the destructor, 58 slots
    Check(ContractFixture::kSound, soundCases);
    // Both tables expect the same interface number, and slots 1-7 occur in each. For those slots
    // the arguments tell the two apart: slot 1 is "pd0" above, but a quoted event name followed by
    // "pa0" here.
    Check(ContractFixture::kSound, cases);
}

TEST_F(ContractLibrary, MusicSlotsArriveInOrder) {
    // As with input and sound, the export name decides what the object is, and the cast relies on
    // it without a check.
    auto* music = static_cast<XMusic*>(Symbol<ContractFixture::ObjectFunction>("FixtureMusic")());
    ASSERT_NE(music, nullptr);
    std::vector<Case> cases = ServiceCases(music);
    const std::vector<Case> musicCases = {
        {8, "pe0,pd0", 1, [=] { return music->Init(kEnvironment, kWindow); }},
        {9, "", 1, [=] { return music->Release(); }},
        {10, "", 1, [=] { return music->Stop(); }},
        {11, "80", 1, [=] { return music->SetVolume(80); }},
        {12, "", 12, [=] { return music->GetVolume(); }},
        {13, "'music/title.ogg'", 1, [=] { return music->Play("music/title.ogg"); }},
        {14, "'jingle.wav'", 1, [=] { return music->PlayOnce("jingle.wav"); }},
        {15, "false", 1, [=] { return music->SetLooping(false); }},
        {16, "", 0, [=] { return music->Rewind(), 0LL; }},
        {17, "", 1, [=] { return music->Pause(); }},
        {18, "", 1, [=] { return music->Resume(); }},
        {19, "", 1, [=] { return music->Update(); }},
    };
    // Music continues after the service slots as the renderer and input do, so slots 1-19 are
    // checked as one table.
    cases.insert(cases.end(), musicCases.begin(), musicCases.end());
    Check(ContractFixture::kMusic, cases);
}

}  // namespace
