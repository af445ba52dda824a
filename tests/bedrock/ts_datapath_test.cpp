// A corrupt object stream read from a file: the read fails, a fault error
// reaches the log, and the program goes on, with and without the dialog
// library beside the program.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "support/ts_datafaulttesting.h"
#include "support/ts_tempfolder.h"

namespace
{
    // An object record of the base library's own class whose data block
    // claims version 0, which no writer ever made.
    std::vector<TSU8> CorruptRecord()
    {
        bCMemoryStream Out;
        Out.Write(static_cast<TSU16>(1)); // record version
        Out.Write(static_cast<TSU8>(1));  // an object follows
        Out.Write(bCString("bCObjectRefBase"));
        Out.Write(static_cast<TSU16>(1)); // class version
        Out.Write(static_cast<TSU8>(0));
        Out.Write(static_cast<TSU16>(1));
        Out.Write(static_cast<TSU16>(201)); // body version
        Out.Write(static_cast<TSU32>(8));   // body size: the data block below
        Out.Write(static_cast<TSU16>(0));   // data version 0
        Out.Write(static_cast<TSU32>(0));   // no entries
        Out.Write(static_cast<TSU16>(1));
        Out.Seek(0, bEStreamSeekMode_Begin);
        TSU32 const  u32Size = static_cast<TSU32>(Out.GetSize());
        TSU8 const * p       = Out.GetBuffer(u32Size);
        return std::vector<TSU8>(p, p + u32Size);
    }

    class ObjectStreamDataFault : public DataFaultTest
    {
    };
} // namespace

TEST_P(ObjectStreamDataFault, CorruptObjectFileFailsItsReadAndTheProgramGoesOn)
{
    CScopedTempFolder const Folder("kalder_corrupt_object_");
    ASSERT_TRUE(Folder.IsMade());
    std::filesystem::path const Path = Folder.Path("object.bin");
    {
        std::vector<TSU8> const Bytes = CorruptRecord();
        std::ofstream           File(Path, std::ios::binary);
        File.write(reinterpret_cast<char const *>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    }
    std::ifstream     File(Path, std::ios::binary);
    std::vector<char> Contents((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    std::filesystem::remove(Path);
    bCMemoryStream Stream;
    Stream.Write(Contents.data(), static_cast<TSU32>(Contents.size()));
    Stream.Seek(0, bEStreamSeekMode_Begin);

    bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Stream);
    EXPECT_EQ(nullptr, pObject);
    if (pObject)
        pObject->ReleaseReference();
    ExpectDataFault({"Module: bCObjectBase::ReadData - illegal propertyobject version detected"});

    // The same process reads a sound object right after.
    bCObjectBase * pSource = bCPropertyObjectTypeBase::QueryNewObject("bCObjectRefBase");
    ASSERT_NE(nullptr, pSource);
    bCMemoryStream Sound;
    bCPropertyObjectTypeBase::WriteObject(Sound, pSource);
    pSource->ReleaseReference();
    Sound.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Sound);
    EXPECT_NE(nullptr, pRead);
    if (pRead)
        pRead->ReleaseReference();
}

KALDER_DATA_FAULT_TEST_SUITE(ObjectStreamDataFault);
