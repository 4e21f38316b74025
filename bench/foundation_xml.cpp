// Parse throughput of the engine's XML reader on a generated document of several MB and on the
// game's asset project, next to pugixml and tinyxml2 on the same bytes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <tinyxml2.h>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "foundation/xml/XML.h"

namespace {

// Keep freed memory in the process: otherwise every iteration of every parser pays for fresh
// pages from the kernel, which on a loaded virtual machine swamps the parsing itself.
const bool kMallocTuned = [] {
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    return true;
}();

const std::string& Document() {
    static const std::string text = [] {
        std::string out =
            "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<Project Name='Bench'>\r\n";
        for (int group = 0; group < 400; ++group) {
            out += "  <Group Name='Group" + std::to_string(group) + "' Type='Section'>\r\n";
            for (int item = 0; item < 50; ++item) {
                const std::string n = std::to_string(group * 50 + item);
                out += "    <Item Name='Item" + n + "' X='" + std::to_string(item * 16) + "' Y='" +
                       std::to_string(group) +
                       "' W='16' H='16' Key=\"0xFF00FF\">"
                       "Text of item " +
                       n + " &amp; a bit more text</Item>\r\n";
            }
            out += "    <Empty Flag='1'/>\r\n  </Group>\r\n";
        }
        out += "</Project>\r\n";
        return out;
    }();
    return text;
}

const std::string& AssetProject() {
    static const std::string text = [] {
        std::ifstream file(VANTOR_DATA_DIR "/Skyrend.assetproject", std::ios::binary);
        std::ostringstream out;
        out << file.rdbuf();
        return out.str();
    }();
    return text;
}

// The benchmarks below run on the document their argument names.
const std::string& Text(const benchmark::State& state) {
    return state.range(0) == 0 ? Document() : AssetProject();
}

void BM_ParseTamb(benchmark::State& state) {
    const std::string& text = Text(state);
    for (auto _ : state) {
        Tamb::Strings::XML xml;
        const bool ok = xml.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(ok);
        if (!ok) {
            state.SkipWithError("parse failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseTamb)->ArgName("asset_project")->Arg(0)->Arg(1);

void BM_ParsePugixml(benchmark::State& state) {
    const std::string& text = Text(state);
    for (auto _ : state) {
        pugi::xml_document doc;
        const auto result = doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(result.status);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParsePugixml)->ArgName("asset_project")->Arg(0)->Arg(1);

void BM_ParseTinyxml2(benchmark::State& state) {
    const std::string& text = Text(state);
    for (auto _ : state) {
        tinyxml2::XMLDocument doc;
        const auto result = doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseTinyxml2)->ArgName("asset_project")->Arg(0)->Arg(1);

}  // namespace
