/*
 * Turns written bytes back into a flat list of tags for the tests, using the stage's reader.
 * WrittenFileTags steps over the file header and hands the rest to WrittenTags, which reads until
 * End. Problems are recorded as test failures without stopping, so a caller may still get the tags
 * read so far.
 */
#include "movies/tests/WrittenTags.h"

#include <gtest/gtest.h>

#include "stage/read/BitReader.h"
#include "stage/read/Structures.h"
#include "stage/read/Tags.h"

namespace movies {

std::vector<WrittenTag> WrittenTags(const std::vector<uint8_t>& data, size_t offset) {
    // The offset is passed on as well, so that positions in failure messages count from the start
    // of data.
    stage::SwfBitReader in(data.data() + offset, data.size() - offset, offset);
    std::vector<WrittenTag> tags;
    while (!in.AtEnd()) {
        stage::SwfTag tag = stage::ReadTag(in);
        if (in.Failed()) {
            ADD_FAILURE() << in.Error()->message << " at byte " << in.Error()->offset;
            break;
        }
        WrittenTag& written = tags.emplace_back(WrittenTag{tag.code, {}});
        while (!tag.body.AtEnd()) {
            written.body.push_back(tag.body.U8());
        }
        if (tag.code == swf::TagCode::End) {
            EXPECT_TRUE(in.AtEnd()) << "bytes after End";
            return tags;
        }
    }
    ADD_FAILURE() << "no End tag";
    return tags;
}

std::vector<WrittenTag> WrittenFileTags(const std::vector<uint8_t>& file) {
    constexpr size_t kHeaderLength = 8;
    // These checks are non-fatal because ASSERT cannot be used in a function that returns a value.
    EXPECT_GE(file.size(), kHeaderLength);
    EXPECT_EQ(file.at(0), 'F');
    stage::SwfBitReader header(file.data() + kHeaderLength, file.size() - kHeaderLength,
                               kHeaderLength);
    stage::ReadRect(header);
    header.U16();  // frame rate
    header.U16();  // frame count
    EXPECT_FALSE(header.Failed());
    return WrittenTags(file, header.Offset());
}

}  // namespace movies
