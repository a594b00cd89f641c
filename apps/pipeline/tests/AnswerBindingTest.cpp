// The XML layer and the link and summary answer bindings, on real answers and small ones.
#include "EUtilsTestSupport.h"

#include "apps/pipeline/eLinkParser.h"
#include "apps/pipeline/eSummaryParser.h"
#include "platform/testing/TestEnvironment.h"

using namespace pipeline;
using namespace pipeline_test;
using testing_support::ReadFileBytes;

namespace {

// The document comes from the caller because the returned binding reads from its tree, so doc must
// outlive the result.
TXMLELinkResultType LoadLink(TXmlDocument& doc, const std::string& text) {
  doc.LoadFromXML(text);
  return GetELinkResult(doc);
}

// The answer must hold at least one DocumentSummary, since the first is taken without asking for
// the count.
TXMLDocumentSummaryType FirstSummary(TXmlDocument& doc, const std::string& text) {
  doc.LoadFromXML(text);
  return GetESummaryResult(doc).DocumentSummarySet().DocumentSummary().Items(0);
}

} // namespace

TEST(ELinkBinding, RealAnswersWithTheirDocumentTypeDeclaration) {
  TXmlDocument doc;
  TXMLELinkResultType result = LoadLink(doc, ReadFileBytes(EntrezFile("elink2.xml")));
  // Fatal checks guard the counts, because Items(0) on an empty list would throw and hide which
  // count was wrong.
  ASSERT_EQ(result.LinkSet().Count(), 1);
  const TXMLLinkSetType set = result.LinkSet().Items(0);
  EXPECT_EQ(set.DbFrom(), "nuccore");
  ASSERT_EQ(set.LinkSetDb().Count(), 1);
  const TXMLLinkSetDbType db = set.LinkSetDb().Items(0);
  EXPECT_EQ(db.DbTo(), "protein");
  EXPECT_EQ(db.LinkName(), "nuccore_protein");
  ASSERT_EQ(db.Link().Count(), 1);
  EXPECT_EQ(db.Link().Items(0).Id().Text(), "48820");

  // The next answer replaces the tree.
  result = LoadLink(doc, ReadFileBytes(EntrezFile("elink1.xml")));
  // Read anew from result; set and db above belong to the first answer and must not be used after
  // the second load.
  const TXMLLinkTypeList links = result.LinkSet().Items(0).LinkSetDb().Items(0).Link();
  EXPECT_GT(links.Count(), 40);
  EXPECT_EQ(links.Items(0).Id().Text(), "9298984");
  EXPECT_EQ(links.Items(1).Id().Text(), "8794856");
  // Valid indexes end at Count() - 1. An index past the end throws, whereas an absent element
  // reads as empty.
  EXPECT_THROW(links.Items(links.Count()), EXmlError);
}

TEST(ELinkBinding, OtherShapesOfTheAnswerAndAbsentParts) {
  TXmlDocument doc;
  // URL lists instead of LinkSetDb; an Info-only LinkSetDb in a second set; Id attributes.
  TXMLELinkResultType result =
      LoadLink(doc, "<eLinkResult><LinkSet><IdUrlList><IdUrlSet><Id>5</Id></IdUrlSet></IdUrlList>"
                    "</LinkSet><LinkSet><LinkSetDb><Info>Empty result</Info></LinkSetDb>"
                    "<IdList><Id HasLinkOut=\"Y\" HasNeighbor=\"N\">7</Id></IdList></LinkSet>"
                    "</eLinkResult>");
  ASSERT_EQ(result.LinkSet().Count(), 2);
  // The first set has only URL lists, which must not be taken for link databases.
  EXPECT_EQ(result.LinkSet().Items(0).LinkSetDb().Count(), 0);
  const TXMLLinkSetDbType infoOnly = result.LinkSet().Items(1).LinkSetDb().Items(0);
  EXPECT_EQ(infoOnly.Link().Count(), 0);
  EXPECT_EQ(infoOnly.Info(), "Empty result");
  EXPECT_EQ(infoOnly.LinkName(), "");
  // The Id sits under IdList and not under a Link, so it is reached by element name and then
  // wrapped in the binding to read its attributes.
  const TXMLIdType id(result.LinkSet().Items(1).Child("IdList").Child("Id"));
  EXPECT_EQ(id.Text(), "7");
  EXPECT_EQ(id.HasLinkOut(), "Y");
  EXPECT_EQ(id.HasNeighbor(), "N");

  // No LinkSet at all; absent elements read empty.
  result = LoadLink(doc, "<eLinkResult><ERROR>x</ERROR></eLinkResult>");
  EXPECT_EQ(result.LinkSet().Count(), 0);
  // Even a binding around a null node can be followed down to its text without a check at each
  // step.
  EXPECT_EQ(TXMLLinkType(TXmlNode()).Id().Text(), "");
}

TEST(XmlAnswer, RefusesOtherRootsAndMalformedTextAndNeverLoadsEntities) {
  TXmlDocument doc;
  // Well-formed text with another root loads without error; it is the binding that refuses it. The
  // two texts after it already fail while loading.
  doc.LoadFromXML("<eSummaryResult/>");
  EXPECT_THROW(GetELinkResult(doc), EXmlError);
  EXPECT_THROW(doc.LoadFromXML("<eLinkResult><LinkSet></eLinkResult>"), EXmlError);
  EXPECT_THROW(doc.LoadFromXML(""), EXmlError);

  // An external entity stays an unresolved reference: no file is read, no request is made.
  const auto secret = testing_support::WriteTestFile("secret.txt", "SECRET");
  doc.LoadFromXML("<?xml version=\"1.0\"?>\n<!DOCTYPE eLinkResult [<!ENTITY xxe SYSTEM \"file://" +
                  secret.string() +
                  "\">]>\n<eLinkResult><LinkSet><DbFrom>&xxe;</DbFrom></LinkSet></eLinkResult>");
  const std::string dbFrom = GetELinkResult(doc).LinkSet().Items(0).DbFrom();
  // The file exists and holds this word, so its absence shows that the entity was not expanded.
  // What DbFrom holds instead is left open.
  EXPECT_EQ(dbFrom.find("SECRET"), std::string::npos);
}

TEST(ESummaryBinding, ReadsTheAssemblySummaryAsText) {
  TXmlDocument doc;
  const TXMLDocumentSummaryType sum =
      FirstSummary(doc, ReadFileBytes(FixtureFile("esummary_assembly.xml")));
  EXPECT_EQ(sum.uid(), "79781");
  EXPECT_EQ(sum.RsUid(), "1755381");
  EXPECT_EQ(sum.AssemblyAccession(), "GCF_000005845.2");
  EXPECT_EQ(sum.AsmUpdateDate(), "2020/05/01 00:00"); // not converted
  EXPECT_EQ(sum.UCSCName(), "");
  // Three entries make index 2 the last one, so the next check also shows that the order of the
  // answer is kept.
  EXPECT_EQ(sum.Biosource().InfraspeciesList().Count(), 3);
  EXPECT_EQ(sum.Biosource().InfraspeciesList().Items(2).Sub_value(), "MG1655");
  EXPECT_EQ(sum.AnomalousList().Count(), 2);
  EXPECT_EQ(sum.AnomalousList().Items(1).Property(), "low contig N50");
  const TXMLPropertyListType properties = sum.PropertyList();
  ASSERT_EQ(properties.Count(), 4);
  EXPECT_EQ(properties.Items(0), "full-genome-representation");
  EXPECT_EQ(properties.Items(3), "latest_genbank");
  EXPECT_EQ(sum.Synonym().Similarity(), "identical");
}

TEST(ESummaryBinding, AbsentPartsReadEmpty) {
  TXmlDocument doc;
  // The set is present but has no summaries, so its attribute must be readable while the list
  // counts 0.
  doc.LoadFromXML("<eSummaryResult><DocumentSummarySet status=\"OK\"/></eSummaryResult>");
  const TXMLESummaryResultType root = GetESummaryResult(doc);
  EXPECT_EQ(root.DocumentSummarySet().status(), "OK");
  EXPECT_EQ(root.DocumentSummarySet().DocumentSummary().Count(), 0);

  // Only RsUid is given, so the checks below pass through parents that are absent themselves, such
  // as Biosource, before they reach an empty text or a count of 0.
  const TXMLDocumentSummaryType sum = FirstSummary(doc, SummaryAnswer("<RsUid>9</RsUid>"));
  EXPECT_EQ(sum.RsUid(), "9");
  EXPECT_EQ(sum.Biosource().Sex(), "");
  EXPECT_EQ(sum.Biosource().Isolate(), "");
  EXPECT_EQ(sum.Biosource().InfraspeciesList().Count(), 0);
  EXPECT_EQ(sum.AnomalousList().Count(), 0);
  EXPECT_EQ(sum.PropertyList().Count(), 0);
  EXPECT_EQ(sum.Synonym().Genbank(), "");

  // A document without a root gets an empty one of the bound name.
  TXmlDocument empty;
  EXPECT_EQ(GetESummaryResult(empty).DocumentSummarySet().DocumentSummary().Count(), 0);
  // Unlike a document without a root, one with a different root is refused and not replaced.
  doc.LoadFromXML("<eLinkResult/>");
  EXPECT_THROW(GetESummaryResult(doc), EXmlError);
}
