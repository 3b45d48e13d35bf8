// Settings text: the codec never throws and what it accepts encodes back to
// the same values; the store opened on the same bytes never loses a flush.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/settings/SettingsCodec.h"
#include "engine/settings/SettingsStore.h"
#include "fuzz/FuzzCheck.h"

namespace {
std::string gDir;

// What the last run left: the store, a damaged copy set aside.
void clearFolder() {
    if (DIR* dir = ::opendir(gDir.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            if (e->d_name[0] != '.') ::unlink((gDir + "/" + e->d_name).c_str());
        }
        ::closedir(dir);
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](const std::string&) {});
    // tmpfs where there is one: the store syncs what it writes, and a disk
    // would make every execution wait for that.
    std::string tmpl = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                       "/tavrox-fuzz-settings-XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    gDir = tmpl;
    std::atexit([] { std::system(("rm -rf '" + gDir + "'").c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::SettingsValues values;
    std::string reason;
    if (eng::SettingsCodec::decode(text, values, reason)) {
        eng::SettingsValues again;
        FUZZ_CHECK(eng::SettingsCodec::decode(eng::SettingsCodec::encode(values), again, reason));
        FUZZ_CHECK(again == values);
    } else {
        FUZZ_CHECK(!reason.empty());
    }

    // The same bytes as the stored file: it loads (or is set aside) and the
    // store then keeps what is written to it.
    clearFolder();
    std::ofstream(gDir + "/settings.json", std::ios::binary) << text;
    {
        eng::SettingsStore store;
        FUZZ_CHECK(store.open(gDir));
        store.setIntegerForKey("availablecoins", 42);
        FUZZ_CHECK(store.flush());
    }
    eng::SettingsStore reader;
    FUZZ_CHECK(reader.open(gDir));
    FUZZ_CHECK(reader.getIntegerForKey("availablecoins") == 42);
    return 0;
}
