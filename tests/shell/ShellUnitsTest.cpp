#include "shell/ShellUnits.h"

#include "script/ScriptEngine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velto {
namespace {

// The unit of files, registry and INI comes after the math functions and before the date
// functions, its functions in this order.
TEST(ShellUnitsTest, FileUnitTakesItsPlaceInTheOrder) {
    const std::string expected =
        "file_bin_open file_bin_rewrite file_bin_close file_bin_position file_bin_size file_bin_seek "
        "file_bin_read_byte file_bin_write_byte file_text_open_read file_text_open_write "
        "file_text_open_append "
        "file_text_close file_text_read_string file_text_read_real file_text_readln file_text_eof "
        "file_text_eoln "
        "file_text_write_string file_text_write_real file_text_writeln file_open_read file_open_write "
        "file_open_append file_close file_read_string file_read_real file_readln file_eof file_eoln "
        "file_write_string file_write_real file_writeln file_exists file_delete file_rename file_copy "
        "directory_exists directory_create file_find_first file_find_next file_find_close file_attributes "
        "filename_name filename_path filename_dir filename_drive filename_ext filename_change_ext "
        "export_include_file export_include_file_location discard_include_file execute_program "
        "execute_shell parameter_count parameter_string environment_get_variable "
        "registry_write_string registry_write_real registry_read_string registry_read_real registry_exists "
        "registry_write_string_ext registry_write_real_ext registry_read_string_ext registry_read_real_ext "
        "registry_exists_ext registry_set_root ini_open ini_close ini_read_string ini_read_real "
        "ini_write_string "
        "ini_write_real ini_key_exists ini_section_exists ini_key_delete ini_section_delete disk_free "
        "disk_size";

    HostUnits withoutFiles = ShellHostUnits();
    withoutFiles.fileFunctions = nullptr;
    ScriptEngine without;
    RegisterBuiltinUnits(without, withoutFiles);
    ScriptEngine with;
    RegisterBuiltinUnits(with, ShellHostUnits());

    const auto first = with.functions.Find("file_bin_open");
    ASSERT_TRUE(first);
    std::istringstream names(expected);
    std::int32_t index = *first;
    for (std::string name; names >> name; ++index) {
        ASSERT_TRUE(with.functions.Contains(index)) << name;
        EXPECT_EQ(with.functions.At(index).name, name);
    }
    const std::size_t added = static_cast<std::size_t>(index - *first);
    EXPECT_EQ(with.functions.Count(), without.functions.Count() + added);
    // Everything before the unit keeps its index; everything after moves up by the unit.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(without.functions.Count()); ++i) {
        const std::int32_t moved = i < *first ? i : i + static_cast<std::int32_t>(added);
        EXPECT_EQ(with.functions.At(moved).name, without.functions.At(i).name);
    }
}

} // namespace
} // namespace velto
