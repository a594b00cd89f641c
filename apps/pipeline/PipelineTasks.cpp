#include "apps/pipeline/PipelineTasks.h"

#include "apps/pipeline/Genome.h"
#include "apps/pipeline/PhastBuild.h"
#include "apps/pipeline/PhastSend.h"
#include "apps/pipeline/PhastSum.h"
#include "apps/pipeline/TaskBlast.h"
#include "apps/pipeline/TaskFactory.h"
#include "apps/pipeline/TaskImgSplit.h"
#include "apps/pipeline/TaskRemoveNA.h"
#include "apps/pipeline/eFetchNuc.h"
#include "apps/pipeline/eFetchPubmed.h"
#include "apps/pipeline/eFetchTax.h"
#include "apps/pipeline/eLink.h"
#include "apps/pipeline/eSearch.h"
#include "apps/pipeline/eSummary.h"

namespace pipeline {

void RegisterPipelineTasks(TTaskFactory& Factory) {
  // Registration order is the order the task lists show; the N/A filter sits between
  // "Phast Summary" and "NCBI Blast".
  for (const TTaskClass* taskClass :
       {&TESearch::StaticClass(), &TELink::StaticClass(), &TESummary::StaticClass(),
        &TEFetchTax::StaticClass(), &TEFetchNuc::StaticClass(), &TEFetchProt::StaticClass(),
        &TEFetchPubmed::StaticClass(), &TGenome::StaticClass(), &TTaskIMG::StaticClass(),
        &TPhastBuild::StaticClass(), &TPhastSend::StaticClass(), &TPhastSum::StaticClass(),
        &TTaskRemoveNA::StaticClass(), &TEBlastTask::StaticClass()})
    Factory.RegisterTaskClass(*taskClass);
}

} // namespace pipeline
