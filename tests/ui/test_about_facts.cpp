/*
 * Checks how the machine facts are gathered. The two parsers take the text of a /proc file as a
 * plain string, so tables can feed them other kernels and processors, while the disk query, the
 * combined query and the file reader run on the real system. Throughout, an empty optional means
 * the fact could not be learned, which is different from a known zero or false.
 */
#include "app/SystemInfo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

struct MemCase
{
    const char* name;
    std::string text;
    std::optional<std::uint64_t> kb;
};

TEST(SystemFacts, MemAvailableFromMeminfo)
{
    // The key must match whole and the unit must be kB. A line that breaks either rule, or whose
    // number is negative or not a number, gives no value instead of 0.
    const MemCase cases[] = {
        {"usual", "MemTotal:       32594076 kB\nMemFree:         1234567 kB\nMemAvailable:   24308992 kB\n",
         24308992},
        {"first line", "MemAvailable: 2348 kB", 2348},
        {"zero", "MemAvailable:        0 kB\n", 0},
        {"beyond 32 bits", "MemAvailable: 8589934592 kB\n", 8589934592ULL},
        {"missing (old kernel)", "MemTotal: 100 kB\nMemFree: 50 kB\n", std::nullopt},
        {"not a number", "MemAvailable: lots kB\n", std::nullopt},
        {"negative", "MemAvailable: -5 kB\n", std::nullopt},
        {"other unit", "MemAvailable: 5 MB\n", std::nullopt},
        {"prefix of another key", "XMemAvailable: 5 kB\nMemAvailableX: 6 kB\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const MemCase& c : cases)
        EXPECT_EQ(ParseMemAvailableKB(c.text), c.kb) << c.name;
}

struct FpuCase
{
    const char* name;
    std::string text;
    std::optional<bool> fpu;
};

TEST(SystemFacts, FloatingPointFlagFromCpuinfo)
{
    // Flags count as whole words, so "fpu_exception" is not "fpu". For RISC-V the single letters
    // decide: "g" includes "d", while the "f" in "_zfinx" belongs to a longer extension name and
    // must not count. An empty flags line is a known false; only text with no recognised line
    // gives no answer. With two flags lines, letting the last one win would turn true into false.
    const FpuCase cases[] = {
        {"x86 with fpu", "processor\t: 0\nflags\t\t: fpu vme de pse tsc\n", true},
        {"x86 fpu last", "flags\t\t: vme de fpu\n", true},
        {"x86 without fpu", "flags\t\t: vme de pse fpu_exception\n", false},
        {"x86 empty flags", "flags\t\t:\n", false},
        {"aarch64", "processor\t: 0\nFeatures\t: fp asimd evtstrm aes\n", true},
        {"armhf", "Features\t: half thumb fastmult vfp edsp neon vfpv3 tls\n", true},
        {"armel soft", "Features\t: swp half thumb fastmult edsp\n", false},
        {"riscv with d", "isa\t\t: rv64imafdc_zicsr_zifencei\n", true},
        {"riscv general", "isa\t\t: rv64gc\n", true},
        {"riscv integer only", "isa\t\t: rv32imac_zfinx\n", false},
        {"first processor speaks", "flags : fpu\nflags : vme\n", true},
        {"unknown", "processor : 0\ncpu : POWER9\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const FpuCase& c : cases)
        EXPECT_EQ(ParseCpuHasFpu(c.text), c.fpu) << c.name;
}

TEST(SystemFacts, DiskSpaceOfAFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    EXPECT_TRUE(QueryDiskFreeKB(tmp.path().toStdString()).has_value());
    EXPECT_EQ(QueryDiskFreeKB(tmp.filePath("no such folder").toStdString()), std::nullopt);

    // The folder was not created, so the disk figure is missing, yet the memory figure must still
    // arrive: one failed query does not spoil the other.
    CSystemFacts facts = QuerySystemFacts(tmp.filePath("gone").toStdString());
    EXPECT_EQ(facts.diskKB, std::nullopt);
    EXPECT_TRUE(facts.memoryKB.has_value()); // this machine's kernel has MemAvailable
}

TEST(SystemFacts, ReadsProcFilesWhoseSizeIsZero)
{
    std::optional<std::string> meminfo = ReadSmallFile("/proc/meminfo");
    ASSERT_TRUE(meminfo.has_value());
    EXPECT_NE(meminfo->find("MemTotal:"), std::string::npos);
    EXPECT_EQ(ReadSmallFile("/proc/no-such-file"), std::nullopt);
}

} // namespace
