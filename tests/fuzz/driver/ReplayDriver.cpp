// Runs a fuzz target without libFuzzer: every file of the corpus folder, then
// a fixed-seed pass of mutations (bit flips, truncations, byte runs, splices)
// of those files, so damaged inputs are exercised under the sanitizers in
// every test run.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// The linker supplies the target, so each executable holds exactly one. Its return value is not
// looked at; a failure shows as an abort or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// The error code makes a missing folder yield an empty list instead of an exception. Folder order
// is unspecified, so the same seed picks the same files only while that order stays the same.
std::vector<Bytes> LoadCorpus(const std::filesystem::path& dir)
{
    std::vector<Bytes> corpus;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return corpus;
}

void RunOne(const Bytes& input)
{
    // An empty vector's data() may be null; libFuzzer always passes a valid pointer.
    static const uint8_t empty = 0;
    LLVMFuzzerTestOneInput(input.empty() ? &empty : input.data(), input.size());
}

// Makes one random edit on its own copy. The corpus must not be empty, because the splice case
// indexes it even when pick is given a bound of 0.
Bytes Mutate(Bytes input, const std::vector<Bytes>& corpus, std::mt19937& rng)
{
    auto pick = [&](size_t bound) { return bound == 0 ? 0 : std::uniform_int_distribution<size_t>(0, bound - 1)(rng); };
    switch (pick(6)) {
    case 0:
        if (!input.empty())
            input[pick(input.size())] ^= uint8_t(1u << pick(8));
        break;
    case 1:
        // The new length runs from 0 to the current size, so ten bytes may shrink to none or stay
        // ten.
        input.resize(pick(input.size() + 1));
        break;
    case 2:
        if (!input.empty())
            input[pick(input.size())] = uint8_t(pick(256));
        break;
    case 3: {
        static const uint8_t specials[] = {0x00, 0xFF, 0x7F, 0x80, 0x01};
        size_t at = pick(input.size() + 1);
        size_t count = 1 + pick(4);
        input.insert(input.begin() + at, count, specials[pick(sizeof specials)]);
        break;
    }
    case 4: {
        // Inserts the tail of another corpus entry. The input is a separate copy, so growing it
        // cannot invalidate the iterators into that entry.
        const Bytes& other = corpus[pick(corpus.size())];
        if (!other.empty()) {
            size_t from = pick(other.size());
            input.insert(input.begin() + pick(input.size() + 1), other.begin() + from, other.end());
        }
        break;
    }
    default:
        // Four bytes must fit: a size of 4 allows only offset 0, a size of 10 allows 0 to 6.
        if (input.size() >= 4) {
            size_t at = pick(input.size() - 3);
            uint32_t value = uint32_t(rng());
            std::memcpy(&input[at], &value, 4);
        }
        break;
    }
    return input;
}

}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [--mutations=N]\n", argv[0]);
        return 2;
    }
    long mutations = 0;
    for (int i = 2; i < argc; ++i)
        if (std::strncmp(argv[i], "--mutations=", 12) == 0)
            mutations = std::strtol(argv[i] + 12, nullptr, 10);

    std::vector<Bytes> corpus = LoadCorpus(argv[1]);
    // The empty input also keeps the corpus non-empty, which the modulo below and Mutate rely on.
    corpus.push_back({});
    for (const Bytes& input : corpus)
        RunOne(input);

    std::mt19937 rng(20261214);
    for (long i = 0; i < mutations; ++i) {
        // Edits stack on a copy, one to four deep, and the corpus entry itself stays unchanged.
        Bytes input = corpus[rng() % corpus.size()];
        int rounds = 1 + int(rng() % 4);
        for (int r = 0; r < rounds; ++r)
            input = Mutate(std::move(input), corpus, rng);
        RunOne(input);
    }
    std::printf("%zu corpus files and %ld mutations ran\n", corpus.size(), mutations);
    return 0;
}
