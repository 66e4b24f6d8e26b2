// The file layer's failures: the window's text as before, and which file failed, how and why.
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>

#include "TestFiles.h"

namespace corvane {
namespace {

using test::TempFolder;
using test::WriteBytes;

// One operation that must fail, with everything expected of the error it throws. The operation is
// kept as a function so that it runs inside ExpectFailure, where the error is caught.
struct FailureCase {
    // Names the case in the messages of failed checks.
    std::string what;
    // The lambdas below capture the test's path strings by reference, so a case must be run while
    // those strings still exist.
    std::function<void()> action;
    std::string text;  // what the window shows
    TFileFailure failure;
};

// Runs the action and compares both sides of the error: the text for the window and the details of
// the file. An exception of another type is not caught here and fails the test through the
// framework.
void ExpectFailure(const FailureCase& c) {
    SCOPED_TRACE(c.what);
    try {
        c.action();
        // Reached only when the action returns without throwing.
        ADD_FAILURE() << "no failure";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Text(), c.text);
        // The details are optional, and reading them below would be undefined if they were absent.
        // The check leaves only this function, so a caller with a list goes on to its next case.
        ASSERT_TRUE(error.FileFailure());
        const TFileFailure& failure = *error.FileFailure();
        EXPECT_EQ(failure.Operation, c.failure.Operation);
        EXPECT_EQ(failure.Path, c.failure.Path);
        EXPECT_EQ(failure.Code, c.failure.Code);
        EXPECT_EQ(failure.Cause, c.failure.Cause);
    }
}

TEST(Files, NameTheFailedOperationItsFileAndItsCause) {
    const TempFolder folder;
    const std::string missing = folder.File("missing.adi");
    // The folder "nodir" is never made, so the path fails because of its folder and not because of
    // the file.
    const std::string inMissingFolder = folder.File("nodir/out.adi");
    const std::string subfolder = folder.File("sub.adi");
    // A folder under a name that looks like an output file.
    std::filesystem::create_directory(folder.Path() / "sub.adi");
    // The code alone does not tell the cases apart. Outside Windows, a missing source and a
    // missing output folder both give code 2 and the same text, and only the operation and the
    // cause differ.
    const FailureCase cases[] = {
        {"a missing source",
         [&] { SourceFile::Open(missing); },
         "File not found",
         {TFileOperation::Open, missing, 2, TFileFailureCause::NotFound}},
#ifdef _WIN32
        {"an output in a missing folder",
         [&] { OutputFile::Create(inMissingFolder); },
         "Invalid filename",
         {TFileOperation::Create, inMissingFolder, 3, TFileFailureCause::FolderNotFound}},
        {"a folder as the output",
         [&] { OutputFile::Create(subfolder); },
         "File access denied",
         {TFileOperation::Create, subfolder, 5, TFileFailureCause::IsAFolder}},
#else
        {"an output in a missing folder",
         [&] { OutputFile::Create(inMissingFolder); },
         "File not found",
         {TFileOperation::Create, inMissingFolder, 2, TFileFailureCause::FolderNotFound}},
        {"a folder as the output",
         [&] { OutputFile::Create(subfolder); },
         "I/O error 21",
         {TFileOperation::Create, subfolder, 21, TFileFailureCause::IsAFolder}},
        {"a full disk, found when the output is closed",
         [] {
             // The device opens normally but fails each write for lack of space. A single byte can
             // wait in a buffer, so the failure may show only in Close. It must still be reported
             // as a failed write to this path.
             OutputFile output = OutputFile::Create("/dev/full");
             output.Write("x");
             output.Close();
         },
         "I/O error 28",
         {TFileOperation::Write, "/dev/full", 28, TFileFailureCause::DiskFull}},
#endif
    };
    for (const FailureCase& c : cases) {
        ExpectFailure(c);
    }
}

#ifdef _WIN32
TEST(Files, NameAnOutputThatAnotherProgramHoldsOpen) {
    const TempFolder folder;
    const std::string held = folder.File("held.adi");
    WriteBytes(held, "held");
    // A share mode of 0 refuses every other opening of the file while this handle is open.
    // OPEN_EXISTING needs the file written just before.
    const HANDLE handle = CreateFileW(std::filesystem::u8path(held).c_str(), GENERIC_READ, 0,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ExpectFailure({"held",
                   [&] { OutputFile::Create(held); },
                   "I/O error 32",
                   {TFileOperation::Create, held, 32, TFileFailureCause::InUse}});
    // Closed before the folder goes out of scope, since Windows does not delete a file that is
    // held this way.
    CloseHandle(handle);
}
#else
// A hard link is a second name for the same file, so comparing paths would not show that writing
// to it destroys the source. The failure names the link, not the source, and has the same code and
// cause as an output in use.
TEST(Files, RefuseALinkToTheSourceAsTheOutput) {
    const TempFolder folder;
    const std::string source = folder.File("a.adi");
    const std::string link = folder.File("a_new.adi");
    WriteBytes(source, "<EOH>\r\n");
    ASSERT_EQ(::link(source.c_str(), link.c_str()), 0);
    const SourceFile opened = SourceFile::Open(source);
    ExpectFailure({"a hard link",
                   [&] { opened.RefuseToBeReplacedBy(link); },
                   "I/O error 32",
                   {TFileOperation::Create, link, 32, TFileFailureCause::InUse}});
}
#endif

#if SIZE_MAX > UINT32_MAX
#ifdef _WIN32
// Size bytes of readable memory at little cost: one 64 MiB section mapped again and again side
// by side. Wine reads every page of a write, so fresh pages would each have to be made.
class LargeBuffer {
  public:
    explicit LargeBuffer(std::size_t size) : size_(size) {
        constexpr std::size_t kPiece = std::size_t{1} << 26;
        section_ =
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, kPiece, nullptr);
        // Rounds up to whole pieces: 4 GiB and one byte need 65 pieces of 64 MiB, the last of them
        // for a single byte.
        const std::size_t pieces = (size + kPiece - 1) / kPiece;
        // A free range that large, taken back at once and filled with views: no other thread
        // of a test program allocates meanwhile.
        auto* base =
            static_cast<char*>(VirtualAlloc(nullptr, pieces * kPiece, MEM_RESERVE, PAGE_NOACCESS));
        if (section_ == nullptr || base == nullptr) {
            return;
        }
        // A view cannot be mapped into a range that is still reserved, so the reservation is given
        // up first and only its address is used.
        VirtualFree(base, 0, MEM_RELEASE);
        for (std::size_t i = 0; i < pieces; ++i) {
            void* view = MapViewOfFileEx(section_, FILE_MAP_READ, 0, 0, kPiece, base + i * kPiece);
            // Leaves data_ null, so Made tells of the failure. The destructor still unmaps the
            // views made so far.
            if (view == nullptr) {
                return;
            }
            views_.push_back(view);
        }
        // Set only after the last view is in place, so a buffer that says it is made can be read
        // over its whole size.
        data_ = base;
    }
    // A copy would unmap the same views a second time.
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;
    ~LargeBuffer() {
        for (void* view : views_) {
            UnmapViewOfFile(view);
        }
        if (section_ != nullptr) {
            CloseHandle(section_);
        }
    }
    // Usable only if Made is true, since the size is set even when the memory could not be had.
    std::string_view View() const { return {data_, size_}; }
    bool Made() const { return data_ != nullptr; }

  private:
    std::size_t size_;
    HANDLE section_;
    std::vector<void*> views_;
    const char* data_ = nullptr;
};
#else
// Size bytes of readable memory at little cost: pages that a write to the null device never
// touches, so they are never made.
class LargeBuffer {
  public:
    explicit LargeBuffer(std::size_t size) : size_(size) {
        void* data =
            mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        // MAP_FAILED is not a null pointer. Turning it into null lets Made and the destructor test
        // for one value.
        data_ = data == MAP_FAILED ? nullptr : static_cast<const char*>(data);
    }
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;
    ~LargeBuffer() {
        if (data_ != nullptr) {
            munmap(const_cast<char*>(data_), size_);
        }
    }
    std::string_view View() const { return {data_, size_}; }
    bool Made() const { return data_ != nullptr; }

  private:
    std::size_t size_;
    const char* data_;
};
#endif

// A single write of 4 GiB or more: Win32 counts a write in 32 bits.
TEST(Files, WriteFourGibibytesAndMoreAtOnce) {
    // One byte more than 32 bits can count: a size cut to 32 bits would come out as 1.
    const LargeBuffer buffer((std::size_t{1} << 32) + 1);
    ASSERT_TRUE(buffer.Made());
#ifdef _WIN32
    OutputFile output = OutputFile::Create("NUL");
#else
    OutputFile output = OutputFile::Create("/dev/null");
#endif
    // The device discards what it gets, so the test shows only that neither the write nor the
    // closing fails.
    output.Write(buffer.View());
    output.Close();
}
#endif

}  // namespace
}  // namespace corvane
