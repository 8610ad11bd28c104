/*
 * Gives each test its own filesystem state that undoes itself: a unique scratch folder from
 * mkdtemp that is removed on destruction, a working-directory switch that is restored on
 * destruction, and helpers that read and write whole files.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kivota-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why the pattern is a mutable string; on failure
    // the test is marked failed but carries on with the unreplaced path.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a scratch folder";
    }
    m_path = pattern + "/";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

WorkingFolderChange::WorkingFolderChange(const std::string& folder)
    : m_previous(std::filesystem::current_path().string()) {
    std::error_code error;
    std::filesystem::current_path(folder, error);
    EXPECT_FALSE(error) << folder;
}

WorkingFolderChange::~WorkingFolderChange() {
    std::error_code error;
    std::filesystem::current_path(m_previous, error);
    EXPECT_FALSE(error) << m_previous;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
