/*
 * Registers the program's task classes with the factory in a fixed order. A constant table holds
 * the texts of ten classes; for each row the built class of the same type is registered if there
 * is one, else a descriptor made from the row, whose tasks are TTaskPending objects. Those
 * descriptors are made together on first use and shared from then on.
 */
#include "apps/pipeline/PipelineTasks.h"

#include "apps/pipeline/Genome.h"
#include "apps/pipeline/PhastBuild.h"
#include "apps/pipeline/PhastSend.h"
#include "apps/pipeline/PhastSum.h"
#include "apps/pipeline/TaskBlast.h"
#include "apps/pipeline/TaskFactory.h"
#include "apps/pipeline/TaskImgSplit.h"
#include "apps/pipeline/TaskPending.h"
#include "apps/pipeline/TaskRemoveNA.h"
#include "apps/pipeline/eLink.h"
#include "apps/pipeline/eSearch.h"
#include "apps/pipeline/eSummary.h"

#include <array>
#include <memory>

namespace pipeline {
namespace {

// One row of the table below. TaskType is the key by which ClassOf looks for a built class; Magic
// goes to the pending task itself, the other texts to its class descriptor.
struct PendingClass {
  const char* TaskType;
  const char* TaskName;
  const char* TaskDesc;
  const char* Help;
  const char* Magic;
};

// In registration order, after the E-utilities search, link and summary tasks; the N/A filter
// sits between "Phast Summary" and "NCBI Blast".
constexpr std::array<PendingClass, 10> kPendingClasses{{
    {"eFetchTaxon", "NCBI Fetch Taxonomy", "Returns taxonomy data for a list of input IDs", "",
     "eFetchTaxonomy001"},
    {"eFetchNucCore", "NCBI Fetch Nucleotide",
     "Returns formatted data records for a list of input IDs", "", "eFetchNucCore002"},
    {"eFetchProt", "NCBI Fetch Protein", "Returns formated data records for a list of input IDs",
     "", "TEFetchProt002"},
    {"eFetchPubmed", "NCBI Fetch PubMed", "Returns publication data for a list of input IDs", "",
     "eFetchPubmed002"},
    {"eGenome", "NCBI Get genome/assembly folder",
     "Download a partial/whole NCBI genome/assembly folder for the specified ID", "", "TGenome002"},
    {"TTaskIMG", "IMG Genome Importer",
     "Imports genomes from Integrated Microbial Genomes (IMG) database", "", "TTaskIMG"},
    {"PhastBuild", "Phast Job Builder", "Builds the 'jobs' to be submited to Phast server",
     "Builds the 'jobs' to be submited to Phast server", "TPhastBuild.v002"},
    {"PhastSend", "Phast Send Jobs", "Sends jobs to Phast server.", "Sends jobs to Phast server.",
     "TPhastSend.v002"},
    {"PhastSummary", "Phast Summary", "Process the \"Phast.txt\" file", "", "TPhastSum.v002"},
    {"Blast", "NCBI Blast", "Search a DNA/RNA/protein sequence against the specified database.",
     "User manual....", "TEBlastTask002"},
}};

// The static array is filled on the first call and keeps its place until the program ends, so the
// returned reference stays valid. An index past the table raises std::out_of_range.
const TTaskClass& PendingTaskClass(size_t index) {
  static const std::array<TTaskClass, kPendingClasses.size()> classes = [] {
    std::array<TTaskClass, kPendingClasses.size()> all;
    for (size_t i = 0; i < all.size(); ++i) {
      const PendingClass& p = kPendingClasses[i];
      all[i] = TTaskClass{p.TaskName, p.TaskType, p.TaskDesc, p.Help, {}, {}};
      all[i].Status = [name = std::string(p.TaskName)] { return TTaskPending::NotBuiltText(name); };
      // Captures the index, not a reference to all[i], because this local array is gone once the
      // initialiser returns. Create may run only after that: calling PendingTaskClass while the
      // static is still being filled would re-enter its initialisation.
      all[i].Create = [i](TTorvaneTable* Table, TTaskLog* Log) -> std::unique_ptr<TTask> {
        return std::make_unique<TTaskPending>(PendingTaskClass(i), kPendingClasses[i].Magic, Table,
                                              Log);
      };
    }
    return all;
  }();
  return classes.at(index);
}

// A built class takes the place of its stand-in of the same type.
const TTaskClass& ClassOf(size_t index) {
  // Only the type text decides the match, so the order of this list has no influence on the order
  // of registration.
  for (const TTaskClass* built :
       {&TGenome::StaticClass(), &TTaskIMG::StaticClass(), &TPhastBuild::StaticClass(),
        &TPhastSend::StaticClass(), &TPhastSum::StaticClass(), &TEBlastTask::StaticClass()})
    if (built->TaskType == kPendingClasses[index].TaskType) return *built;
  return PendingTaskClass(index);
}

} // namespace

void RegisterPipelineTasks(TTaskFactory& Factory) {
  Factory.RegisterTaskClass(TESearch::StaticClass());
  Factory.RegisterTaskClass(TELink::StaticClass());
  Factory.RegisterTaskClass(TESummary::StaticClass());
  for (size_t i = 0; i < kPendingClasses.size(); ++i) {
    // With ten rows this holds at i == 9, just before "Blast", which makes 3 + 9 + 1 + 1 = 14
    // registrations. A row added after "Blast" would move the filter along with the end of the
    // table.
    if (i == kPendingClasses.size() - 1) Factory.RegisterTaskClass(TTaskRemoveNA::StaticClass());
    Factory.RegisterTaskClass(ClassOf(i));
  }
}

} // namespace pipeline
