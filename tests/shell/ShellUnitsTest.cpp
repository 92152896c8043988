/*
 * Checks where the shell's file and sound units sit in the builtin function list, using two
 * engines: one with ShellHostUnits and one with those two units set to null. In the full engine's
 * list, each unit's names must follow its anchor function in the given order. Cutting them out
 * must leave exactly the other engine's list, in the same order.
 */
#include "shell/ShellUnits.h"

#include "script/ScriptEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

namespace velto {
namespace {

// The units the shell hands in take their places in the order: files, registry and INI after
// the game control functions, sound, music and CD after the data structure functions. Each unit's
// functions come in this order, and everything else keeps its order.
TEST(ShellUnitsTest, HostUnitsTakeTheirPlacesInTheOrder) {
    // Each entry pairs the anchor function with the unit's names, separated by spaces and read
    // back one at a time through a string stream.
    struct Unit {
        const char* after; // the last function before the unit
        std::string names;
    } units[] = {
        {"sleep",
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
         "disk_size"},
        {"ds_grid_read",
         "sound_play sound_loop sound_stop sound_stop_all sound_isplaying sound_volume sound_fade sound_pan "
         "sound_background_tempo sound_global_volume sound_set_search_directory sound_effect_set "
         "sound_effect_chorus sound_effect_compressor sound_effect_echo sound_effect_flanger "
         "sound_effect_gargle sound_effect_equalizer sound_effect_reverb sound_3d_set_sound_position "
         "sound_3d_set_sound_velocity sound_3d_set_sound_distance sound_3d_set_sound_cone cd_init cd_present "
         "cd_number cd_playing cd_paused cd_track cd_length cd_track_length cd_position cd_track_position "
         "cd_play cd_stop cd_pause cd_resume cd_set_position cd_set_track_position cd_open_door "
         "cd_close_door MCI_command"},
    };

    // Only the file and sound units are removed, so the two engines differ by exactly those units.
    HostUnits others = ShellHostUnits();
    others.fileFunctions = nullptr;
    others.soundFunctions = nullptr;
    ScriptEngine without;
    RegisterBuiltinUnits(without, others);
    ScriptEngine with;
    RegisterBuiltinUnits(with, ShellHostUnits());

    // The views point at names owned by the function table of with, which lives until the end of
    // the test.
    std::vector<std::string_view> rest;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(with.functions.Count()); ++i)
        rest.push_back(with.functions.At(i).name);
    for (const Unit& unit : units) {
        // The anchor is searched for again for each unit because erasing the previous unit shifts
        // the positions.
        const auto first = std::find(rest.begin(), rest.end(), unit.after);
        ASSERT_NE(first, rest.end()) << unit.after;
        std::istringstream names(unit.names);
        // at moves one place per name read; the assertion inside the loop stops before it is
        // dereferenced at the end of the list.
        auto at = first + 1;
        for (std::string name; names >> name; ++at) {
            ASSERT_NE(at, rest.end()) << name;
            EXPECT_EQ(*at, name);
        }
        // Erases just the matched names and keeps the anchor, so the remainder can be compared in
        // order.
        rest.erase(first + 1, at);
    }
    // Once both units are cut out, the count and every name in turn must equal the engine built
    // without them.
    ASSERT_EQ(rest.size(), without.functions.Count());
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(rest.size()); ++i)
        EXPECT_EQ(rest[static_cast<std::size_t>(i)], without.functions.At(i).name);
}

} // namespace
} // namespace velto
