/*
 * Checks the messages shown when a file can't be saved, read or imported. FileFailureText builds
 * the text from the task, the errno value and the file name, and TellFileFailure puts a finished
 * text in front of the user. ScriptedPrompts records that prompt, so no window is needed.
 */
#include "store/FileFailure.h"

#include "platform/os/CodePage.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace file_failure_test {

TEST(FileFailure, EveryCauseIsToldByWhatHappenedWithTheFile)
{
    const std::wstring name = L"/home/u/站点/index.qel";
    struct Case {
        FileTask task;
        int error;
        std::wstring text;
    };
    // ENOSPC and EDQUOT share one text per task. Codes without a wording of their own, such as
    // EIO, fall back to a general text with the system's message in brackets.
    const Case cases[] = {
        {FileTask::Save, ENOSPC, L"磁盘已满，无法保存文件：" + name},
        {FileTask::Save, EDQUOT, L"磁盘已满，无法保存文件：" + name},
        {FileTask::Save, EACCES, L"没有权限写入文件：" + name},
        {FileTask::Save, EPERM, L"没有权限写入文件：" + name},
        {FileTask::Save, EROFS, L"磁盘为只读，无法保存文件：" + name},
        {FileTask::Save, ENOENT, L"无法找到保存的文件：" + name},
        {FileTask::Save, EIO, L"无法保存文件：" + name + L"（Input/output error）"},
        {FileTask::Read, EACCES, L"没有权限读取文件：" + name},
        {FileTask::Read, ENOENT, L"无法找到文件：" + name},
        {FileTask::Read, EIO, L"无法读取文件：" + name + L"（Input/output error）"},
        {FileTask::Import, ENOSPC, L"磁盘已满，无法导入文件：" + name},
        {FileTask::Import, EDQUOT, L"磁盘已满，无法导入文件：" + name},
        {FileTask::Import, EPERM, L"没有权限写入，无法导入文件：" + name},
        {FileTask::Import, EROFS, L"磁盘为只读，无法导入文件：" + name},
        {FileTask::Import, ENOENT, L"无法找到文件：" + name},
        {FileTask::Import, EMFILE, L"无法导入文件：" + name + L"（Too many open files）"},
    };
    // The task and errno are printed on a mismatch, which tells which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(FileFailureText(c.task, c.error, name), c.text) << int(c.task) << " " << c.error;
    EXPECT_EQ(DamagedFileText(name), L"文件已损坏：" + name);
}

TEST(FileFailure, IsToldAsAnError)
{
    tavrotest::ScriptedPrompts prompts;
    TellFileFailure(L"磁盘已满，无法保存文件：a.qel");
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, L"磁盘已满，无法保存文件：a.qel");
    // The type is compared whole, so an extra button or another icon fails too.
    EXPECT_EQ(prompts.Asked()[0].type, unsigned(os::kPromptOk | os::kPromptIconError));
}

}
