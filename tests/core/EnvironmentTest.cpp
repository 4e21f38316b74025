/*
 * Checks which calls an environment makes, and in what order, when services are published,
 * notified and removed. Each LoggingService writes its callbacks to a string vector shared by the
 * services of a test, so one comparison covers both the calls and their order across services. A
 * typical test publishes its services, clears the log to drop the setup calls, performs one action
 * and compares the log with the expected list. ObserverLog does the same for observers, and
 * MessageCapture reads the reported text. A last test repeats the basics for a service that
 * reaches the defaults through ServiceImpl under its own interface.
 */
#include "core/Environment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/core/MessageCapture.h"

namespace {

using Tamb::Service::Environment;
using Tamb::Service::IService;

// Writes every call it receives to a shared log as "name:Call(args)".
class LoggingService : public Tamb::Service::Service {
public:
    // The name is only a label for the log and is independent of the name the service is published
    // under: "music" logs for the service published as "Music".
    LoggingService(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}

    bool OnNotify(const std::string& message, IService* sender) override {
        // Only the presence of a sender is logged; its published name is already part of the
        // message text.
        log_.push_back(name_ + ":OnNotify(" + message + (sender ? ",sender" : ",none") + ")");
        return handles_;
    }
    void OnServiceAdded(const std::string& name, IService*) override {
        log_.push_back(name_ + ":OnServiceAdded(" + name + ")");
        // The entry is written before the hook runs, so calls the hook causes appear after it in
        // the log.
        if (onAdded) {
            onAdded(name);
        }
    }
    void OnServiceRemoved(const std::string& name, IService*) override {
        log_.push_back(name_ + ":OnServiceRemoved(" + name + ")");
    }
    void OnInit() override { log_.push_back(name_ + ":OnInit"); }
    void OnExit() override { log_.push_back(name_ + ":OnExit"); }
    void SetEnvironment(Tamb::IEnvironment* environment) override {
        log_.push_back(name_ + (environment ? ":SetEnvironment(env)" : ":SetEnvironment(none)"));
        // The override only adds a log entry. The base call must stay, because GetEnvironment and
        // Notify rely on the default behaviour.
        Service::SetEnvironment(environment);
    }

    // Becomes the result of OnNotify. It starts as true, so a delivered notification counts as
    // handled until a test switches it off.
    bool handles_ = true;
    std::function<void(const std::string&)> onAdded;

private:
    std::string name_;
    // Held by reference, so the vector must outlive the service. The tests declare the log first
    // for this reason, as locals are destroyed in reverse order.
    std::vector<std::string>& log_;
};

TEST(Environment, PublishingTellsTheNewServiceAndTheOthersInNameOrder) {
    std::vector<std::string> log;
    Environment environment;
    LoggingService music("music", log), sound("sound", log), assets("assets", log);
    // "Music" is published before "AssetLoader" although it sorts after it, so the expected list
    // below can tell name order from publishing order.
    ASSERT_TRUE(environment.SetService("Music", &music));
    ASSERT_TRUE(environment.SetService("AssetLoader", &assets));
    log.clear();

    ASSERT_TRUE(environment.SetService("Sound", &sound));
    // The new service receives its environment before OnInit, so it can already use it there. The
    // others hear about it only afterwards, and the new service gets no OnServiceAdded for itself.
    const std::vector<std::string> expected = {
        "sound:SetEnvironment(env)",
        "sound:OnInit",
        "assets:OnServiceAdded(Sound)",  // "AssetLoader" sorts before "Music"
        "music:OnServiceAdded(Sound)",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(environment.GetService("Sound"), &sound);
    EXPECT_EQ(sound.GetEnvironment(), &environment);
    EXPECT_EQ(environment.NameOf(&sound), "Sound");
    EXPECT_EQ(environment.GetService("sound"), nullptr);  // names are case-sensitive
}

TEST(Environment, PublishingANameTwiceKeepsTheFirstService) {
    CoreTest::MessageCapture messages;
    // ASSERT ends the test here on failure, since the message check at the end needs a working
    // capture.
    ASSERT_TRUE(messages.IsOpen());
    std::vector<std::string> log;
    Environment environment;
    LoggingService first("first", log), second("second", log);
    ASSERT_TRUE(environment.SetService("Renderer", &first));
    log.clear();

    EXPECT_FALSE(environment.SetService("Renderer", &second));
    EXPECT_EQ(environment.GetService("Renderer"), &first);
    // A refused service gets no call at all, neither SetEnvironment nor OnInit, and the service
    // already listed isn't told of the attempt.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(second.GetEnvironment(), nullptr);
    EXPECT_EQ(messages.Next(), "IEnvironment::SetService Service Renderer already registered!");
}

TEST(Environment, RemovingTellsTheServiceAndTheOthers) {
    std::vector<std::string> log;
    Environment environment;
    LoggingService input("input", log), gui("gui", log), music("music", log);
    environment.SetService("Input", &input);
    environment.SetService("GUI", &gui);
    environment.SetService("Music", &music);
    log.clear();

    EXPECT_TRUE(environment.RemoveService("Input"));
    // OnExit comes before SetEnvironment(none), so a service still has its environment while it
    // shuts down. The remaining services are told last, in name order, and the removed one doesn't
    // hear of its own removal.
    const std::vector<std::string> expected = {
        "input:OnExit",
        "input:SetEnvironment(none)",
        "gui:OnServiceRemoved(Input)",
        "music:OnServiceRemoved(Input)",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(environment.GetService("Input"), nullptr);
    EXPECT_EQ(input.GetEnvironment(), nullptr);
    // A service that isn't published has the empty name rather than causing an error.
    EXPECT_EQ(environment.NameOf(&input), "");

    log.clear();
    // A name that is already gone and one that was never published behave alike: the result is
    // false and nobody is called.
    EXPECT_FALSE(environment.RemoveService("Input"));
    EXPECT_FALSE(environment.RemoveService("Nobody"));
    EXPECT_TRUE(log.empty());
}

TEST(Environment, NotificationsCarryTheSenderName) {
    CoreTest::MessageCapture messages;
    ASSERT_TRUE(messages.IsOpen());
    std::vector<std::string> log;
    Environment environment;
    LoggingService gui("gui", log), loader("loader", log), stranger("stranger", log);
    environment.SetService("GUI", &gui);
    environment.SetService("AssetLoader", &loader);
    log.clear();

    // Service::Notify sends with itself as sender.
    EXPECT_TRUE(loader.Notify("GUI", "AssetsLoaded"));
    // From here on the handler refuses, and its false must come back as the result of
    // NotifyService even though the message was delivered.
    gui.handles_ = false;
    EXPECT_FALSE(environment.NotifyService("GUI", "Hello", &stranger));
    EXPECT_FALSE(environment.NotifyService("GUI", "Anonymous", nullptr));
    // The text is built as sender name, dot, message. The name is the published one, so the
    // service labelled "loader" shows up as "AssetLoader". The dot stays when there is no name.
    const std::vector<std::string> expected = {
        "gui:OnNotify(AssetLoader.AssetsLoaded,sender)",
        "gui:OnNotify(.Hello,sender)",  // an unpublished sender has no name
        "gui:OnNotify(.Anonymous,none)",
    };
    EXPECT_EQ(log, expected);

    EXPECT_FALSE(environment.NotifyService("WindowFrame", "Size", &gui));
    EXPECT_EQ(messages.Next(), "IEnvironment::NotifyService Service WindowFrame unknown!");
    // Not published: nowhere to send to.
    EXPECT_FALSE(stranger.Notify("GUI", "Hello"));
}

// Flattens each observer call to "kind,name,text,service". The expected list below shows kind 1
// for publishing, 2 for removal and 3 for a notification.
struct ObserverLog {
    std::vector<std::string> entries;
    void OnChange(int kind, const std::string& name, const std::string& text, IService* service) {
        entries.push_back(std::to_string(kind) + "," + name + "," + text + "," +
                          (service ? "service" : "none"));
    }
};

TEST(Environment, ObserversHearEveryChangeOnce) {
    std::vector<std::string> log;
    Environment environment;
    ObserverLog observer;
    // The delegate is bound to the address of the observer, which therefore has to stay alive
    // while the delegate is listed. The same delegate value serves for adding and for removing.
    const auto delegate = Tamb::Service::ObserverDelegate::Bind<&ObserverLog::OnChange>(&observer);
    environment.AddObserver(delegate);
    environment.AddObserver(delegate);  // already listed

    LoggingService gui("gui", log), loader("loader", log);
    environment.SetService("GUI", &gui);
    environment.SetService("AssetLoader", &loader);
    loader.Notify("GUI", "AssetsLoaded");
    environment.NotifyService("Missing", "x", &loader);  // unknown target: no observer call
    environment.RemoveService("GUI");
    environment.RemoveObserver(delegate);
    // Published after the observer was removed, so this must not produce a fifth entry.
    environment.SetService("GUI", &gui);

    // The text is empty for publishing and removal, hence the two commas. For a notification the
    // observer gets the bare message, without the "AssetLoader." prefix that OnNotify receives.
    const std::vector<std::string> expected = {
        "1,GUI,,service",
        "1,AssetLoader,,service",
        "3,GUI,AssetsLoaded,service",
        "2,GUI,,service",
    };
    EXPECT_EQ(observer.entries, expected);
}

TEST(Environment, CallbacksMayRemoveServicesWhileOthersAreTold) {
    std::vector<std::string> log;
    Environment environment;
    // The names sort as Alpha, Beta, Sound, so Alpha is told about Sound before Beta's turn comes.
    LoggingService alpha("alpha", log), beta("beta", log), sound("sound", log);
    environment.SetService("Alpha", &alpha);
    environment.SetService("Beta", &beta);
    // Alpha withdraws Beta when it hears about Sound; Beta must not be told anything afterwards.
    alpha.onAdded = [&](const std::string& name) {
        if (name == "Sound") {
            environment.RemoveService("Beta");
        }
    };
    log.clear();

    environment.SetService("Sound", &sound);
    // The removal runs to its end inside Alpha's callback. Sound is already published by then, so
    // it hears that Beta left. When the outer round continues, Beta is skipped and no
    // "beta:OnServiceAdded(Sound)" follows.
    const std::vector<std::string> expected = {
        "sound:SetEnvironment(env)",    "sound:OnInit",
        "alpha:OnServiceAdded(Sound)",  "beta:OnExit",
        "beta:SetEnvironment(none)",    "alpha:OnServiceRemoved(Beta)",
        "sound:OnServiceRemoved(Beta)",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(environment.ServiceCount(), 2u);
}

TEST(Environment, ACopiedServiceIsNotPublished) {
    Environment environment;
    Tamb::Service::Service original;
    environment.SetService("Original", &original);
    // Copying must not carry the environment over: the environment lists the address of the
    // original, and the copy was never published.
    Tamb::Service::Service copy(original);
    EXPECT_EQ(original.GetEnvironment(), &environment);
    EXPECT_EQ(copy.GetEnvironment(), nullptr);
    // A null service is refused, and its name stays unknown.
    EXPECT_FALSE(environment.SetService("Null", nullptr));
    EXPECT_EQ(environment.GetService("Null"), nullptr);
}

TEST(Environment, GlobalEnvironmentIsOnePerProcess) {
    EXPECT_EQ(&Tamb::Service::GlobalEnvironment(), &Tamb::Service::GlobalEnvironment());
}

}  // namespace

namespace {

// An interface with its own operations after the service ones, as the asset loader has.
class IThing : public Tamb::IService {
public:
    virtual int Answer() const = 0;
};

// ServiceImpl supplies the service operations for the given interface, which leaves only Answer to
// write.
class Thing : public Tamb::Service::ServiceImpl<IThing> {
public:
    int Answer() const override { return 42; }
};

TEST(Environment, ServiceImplGivesTheDefaultsUnderAnotherInterface) {
    std::vector<std::string> log;
    Environment environment;
    Thing thing;
    LoggingService gui("gui", log);
    environment.SetService("Thing", &thing);
    environment.SetService("GUI", &gui);
    log.clear();
    // GetService returns the general interface. The static cast is checked by nobody at run time
    // and is valid here because the object published as "Thing" derives from IThing.
    IThing* published = static_cast<IThing*>(environment.GetService("Thing"));
    EXPECT_EQ(published->Answer(), 42);
    // The default OnNotify reports the message as not handled. The Notify below returns true
    // because its result comes from gui, whose handles_ is still true.
    EXPECT_FALSE(published->OnNotify("GUI.Hello", &gui));
    EXPECT_TRUE(published->Notify("GUI", "Hello"));
    EXPECT_EQ(log, std::vector<std::string>{"gui:OnNotify(Thing.Hello,sender)"});
    environment.RemoveService("Thing");
    EXPECT_EQ(thing.GetEnvironment(), nullptr);
}

}  // namespace
