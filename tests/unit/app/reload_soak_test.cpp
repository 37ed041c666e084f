// A thousand reloads of a script that allocates, one in ten of them failing: every earlier instance
// is freed, references to shared objects do not pile up, and resident memory and the interpreter's
// allocated blocks stay within a small bound (the blocks level off at about 2000 more, in the
// interpreter's own caches, however many reloads follow). Prints figures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ofApp.h"
#include "script_fixture.h"

namespace {
long residentKilobytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class ReloadSoak : public ScriptFixture {
protected:
    struct Figures {
        long blocks, live, noneReferences, moduleReferences;
    };
    // After a full collection: the interpreter's allocated blocks, the script instances alive, and
    // the reference counts of None and of a module every run imports.
    Figures probe() {
        prober.runScriptFile("probe.py");
        Figures f;
        std::istringstream(lines.back().substr(lines.back().find(']') + 2)) >>
            f.blocks >> f.live >> f.noneReferences >> f.moduleReferences;
        return f;
    }
    void reload(ofApp& app, const std::string& script) {
        writeData("demo.py", script);
        app.keyReleased('r');
        app.update();
        app.draw();
    }
    ofxPython prober;
};

TEST_F(ReloadSoak, ThousandReloadsKeepMemoryFlatAndFreeEveryInstance) {
    writeData("helper.py", "import weakref\nlive = weakref.WeakSet()\n");
    writeData("probe.py",
              "import gc, sys, helper\ngc.collect()\n"
              "print(sys.getallocatedblocks(), len(helper.live), sys.getrefcount(None), sys.getrefcount(helper))\n");
    const std::string good =
              "import helper\nscratch = [bytearray(1000) for _ in range(100)]\n"
              "class A:\n    def __init__(self):\n        self.items = list(range(10000))\n        helper.live.add(self)\n"
              "    def update(self): self.items.append(len(self.items))\n"
              "    def drawbg(self): pass\n    def drawfg(self): pass\nmyApp = A\n";
    // Reported with a traceback, then the missing myApp: the instance becomes None.
    const std::string failing = "import helper\nraise ValueError('broken')\n";
    writeData("demo.py", good);
    ofApp app;
    app.setup();
    prober.startInterpreter();
    for (int i = 0; i < 50; ++i) reload(app, i % 10 == 9 ? failing : good);  // caches settle

    Figures before = probe();
    long residentBefore = residentKilobytes();
    for (int i = 0; i < 1000; ++i) reload(app, i % 10 == 9 ? failing : good);
    Figures after = probe();
    long residentAfter = residentKilobytes();

    std::printf("reload soak, 1000 reloads: resident %ld -> %ld kB, allocated blocks %ld -> %ld, "
                "live instances %ld -> %ld, references to None %ld -> %ld, to the module %ld -> %ld\n",
                residentBefore, residentAfter, before.blocks, after.blocks, before.live, after.live,
                before.noneReferences, after.noneReferences, before.moduleReferences, after.moduleReferences);
    EXPECT_EQ(after.live, 1);
    EXPECT_EQ(after.moduleReferences, before.moduleReferences);
    EXPECT_LT(after.noneReferences - before.noneReferences, 100);  // one leak per reload would be 1000
    EXPECT_LT(after.blocks - before.blocks, 4000);
#ifndef __SANITIZE_ADDRESS__  // the sanitizer holds freed memory back on purpose
    EXPECT_LT(residentAfter - residentBefore, 4096);
#endif
}
}  // namespace
