// Reading a header bundle of 20,000 mesh records into a resource cache (each
// record a resource object made by its class, its name from the archive's
// string table, registered in the 113 buckets and the name index) against
// reading the same file's bytes with read().

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "archivist/ts_physicalfolder.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/ts_benchscale.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_resourcecache2.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "tests/support/ts_tempfolder.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // Sets the bundle's length, the count the loader is checked against and the items reported, so
    // the three stay in step in a scaled run.
    int const s_iRecords = 20000 / c_iSizeScale;

    // A folder holding the bundle, as its writer lays it out: "GH04", the
    // count, and per record the revision, the mesh object, its name, data
    // size and two file times.
    std::string const & Folder()
    {
        // Written once per process, by whichever benchmark asks first; later calls return the same
        // path.
        static std::string const s_strFolder = []
        {
            // Static, so that the folder object outlives the lambda; the benchmarks read the file
            // long after it has returned.
            static CScopedTempFolder const s_Folder("bench_resourcebundle_");
            std::string const              strFolder = s_Folder.Path();
            std::filesystem::create_directories(strFolder);
            CFXMemoryStream Stream;
            {
                static char const * const s_apcParts[] = {"Hero_Body", "Wall_Stone", "Tree_Oak", "Barrel", "Door_Wood"};
                eCArchiveFile             File;
                File.OpenFromStream(Stream, bEArchiveFileAccessMode_Write);
                // Stored low byte first, the bytes 0x47 0x48 0x30 0x34 are the characters "GH04".
                File.Write(static_cast<TSU32>(0x34304847));
                File.Write(static_cast<TSU32>(s_iRecords));
                // The same mesh object is written into every record; the records differ in name
                // and data size.
                eCMeshResource2 Mesh;
                for (int i = 0; i < s_iRecords; ++i)
                {
                    char acName[64];
                    // The running index keeps the names distinct. Record 7 becomes
                    // "Tree_Oak_00007_LOD1", since 7 % 5 is 2 and 7 % 3 is 1.
                    std::snprintf(acName, sizeof(acName), "%s_%05d_LOD%d", s_apcParts[i % 5], i, i % 3);
                    File.Write(eCMeshResource2::GetClassDataRevision());
                    bCPropertyObjectTypeBase::WriteObject(File, &Mesh);
                    File.Write(bCString(acName));
                    File.Write(static_cast<TSU32>(1000 + i));
                    // Four 32-bit halves make the two file times, which are equal and the same in
                    // all records.
                    for (TSU32 u32Half : {0x5A0B1C2Du, 0x01D5C036u, 0x5A0B1C2Du, 0x01D5C036u})
                        File.Write(u32Half);
                }
                // The archive is closed before the stream's bytes are taken below; the inner block
                // ends the archive while the stream lives on.
                File.Close();
            }
            // The temporary file stream is destroyed at the end of this statement, which flushes
            // and closes the file before the path is handed out.
            std::ofstream(strFolder + "/compiled_meshes.bin", std::ios::binary)
                .write(reinterpret_cast<char const *>(Stream.GetData()),
                       static_cast<std::streamsize>(Stream.GetSize()));
            return strFolder;
        }();
        return s_strFolder;
    }

    // The folder at #K4:/bench, made anew (another benchmark of the run may
    // have made a volume of its own).
    bool Mount()
    {
        CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
        System.RemoveVolume(bCString("K4"));
        System.CreateVolume(bCString("K4"));
        System.CreateDirectoryA(bCString("#K4:/bench"));
        if (!System.RemountDirectory(bCString("#K4:/bench"), bCString(Folder().c_str()), RK_MOUNT_NO_WATCH))
            return false;
        System.EnableCache(true);
        // Synced after the cache is switched on and before the query below, which tests the very
        // path the bundle is loaded from. A bundle that cannot be seen is thus reported and not
        // timed as an empty load.
        System.SyncCache(bCString("#K4:/bench"));
        return System.PathExists(bCString("#K4:/bench/compiled_meshes.bin"));
    }

    void BM_ResourceCache_LoadHeaderBundle(benchmark::State & a_State)
    {
        if (!Mount())
        {
            a_State.SkipWithError("the bundle folder was not mounted");
            return;
        }
        eSResourceCache Description;
        Description.m_strKindName      = "Mesh";
        Description.m_strCompiledExt   = eCMeshResource2::GetClassCompiledExt();
        Description.m_pClass           = &eCMeshResource2::GetThisType();
        Description.m_u32SoftLimit     = 1 << 20;
        Description.m_u32HardLimit     = 1 << 21;
        // AddNew hands back a reference into the description, so the path must be set through it
        // before Create gets the description.
        eSResourceCacheBundle & Bundle = Description.m_arrBundles.AddNew();
        Bundle.m_strBundlePath         = "#K4:/bench/compiled_meshes.bin";
        for (auto _ : a_State)
        {
            // A new cache for each pass, so that the names are registered afresh; with a kept one,
            // later passes would find them already there.
            eCResourceCache2 Cache;
            Cache.Create(Description);
            Cache.LoadResources();
            // Catches a load that stopped early, whose time would look too good. SkipWithError
            // marks the run but does not leave the block, so Destroy below still runs.
            if (Cache.GetHashedCount() != static_cast<TSU32>(s_iRecords))
                a_State.SkipWithError("the bundle was not read whole");
            // Taking the resources down is kept out of the time; the baseline has nothing like it.
            a_State.PauseTiming();
            Cache.Destroy();
            a_State.ResumeTiming();
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iRecords);
    }
    BENCHMARK(BM_ResourceCache_LoadHeaderBundle)->Unit(benchmark::kMillisecond);

    void BM_Baseline_ReadBundleBytes(benchmark::State & a_State)
    {
        std::string const strPath = Folder() + "/compiled_meshes.bin";
        // Sized once before the loop, so no pass pays for an allocation.
        std::vector<char> arrBytes(static_cast<std::size_t>(std::filesystem::file_size(strPath)));
        for (auto _ : a_State)
        {
            int const iFile = ::open(strPath.c_str(), O_RDONLY);
            // One read has to deliver the whole file; a short count is treated as a failure just
            // like an error. Opening and closing are part of the measured time.
            if (iFile < 0 || ::read(iFile, arrBytes.data(), arrBytes.size()) != static_cast<ssize_t>(arrBytes.size()))
                a_State.SkipWithError("the bundle could not be read");
            // Also reached after a failed read, so the descriptor is closed in that case too.
            if (iFile >= 0)
                ::close(iFile);
            benchmark::DoNotOptimize(arrBytes.data());
        }
        // Items are records here as well, not bytes, so that the rate can be set beside the
        // loader's.
        a_State.SetItemsProcessed(a_State.iterations() * s_iRecords);
        a_State.counters["bytes"] = static_cast<double>(arrBytes.size());
    }
    BENCHMARK(BM_Baseline_ReadBundleBytes)->Unit(benchmark::kMillisecond);
} // namespace
