"""Reads an efetch answer with Biopython's Entrez parser and prints, as JSON, the values that the
fetch tasks write into the results table: the independent reference of the tests.

usage: entrez_reference.py gbseq|taxon|pubmed FILE
"""
import io
import json
import re
import sys

from Bio import Entrez


def parse(path):
    data = open(path, "rb").read()
    # Answers name a DTD by its current date; the parser ships older ones of the same family.
    data = re.sub(rb'"https://dtd\.nlm\.nih\.gov/ncbi/pubmed/out/pubmed_\d+\.dtd"',
                  b'"https://dtd.nlm.nih.gov/ncbi/pubmed/out/pubmed_190101.dtd"', data)
    return Entrez.read(io.BytesIO(data), validate=False)


def gbseq(record):
    seq = record[0]
    out = {k: str(seq.get(k, "")) for k in (
        "GBSeq_locus", "GBSeq_length", "GBSeq_strandedness", "GBSeq_moltype", "GBSeq_topology",
        "GBSeq_division", "GBSeq_update-date", "GBSeq_create-date", "GBSeq_definition",
        "GBSeq_primary-accession", "GBSeq_accession-version", "GBSeq_source", "GBSeq_organism",
        "GBSeq_taxonomy")}
    out["keywords_last"] = str(seq.get("GBSeq_keywords", [""])[-1])
    out["other_seqids_last"] = str(seq.get("GBSeq_other-seqids", [""])[-1])
    out["references"] = "".join(
        (str(r["GBReference_pubmed"]) + "; ") if r.get("GBReference_pubmed") else "Other, "
        for r in seq.get("GBSeq_references", []))
    out["features"] = [[str(f["GBFeature_key"]), str(f["GBFeature_location"])]
                       for f in seq.get("GBSeq_feature-table", [])]
    quals = {}
    for f in seq.get("GBSeq_feature-table", []):
        for q in f.get("GBFeature_quals", []):
            if q.get("GBQualifier_value"):
                quals[str(q["GBQualifier_name"])] = str(q["GBQualifier_value"])
    out["last_qualifiers"] = quals
    return out


def taxon(record):
    return [one_taxon(t) for t in record]


def one_taxon(t):
    other = t.get("OtherNames", {})
    return {
        "TaxId": str(t["TaxId"]), "ScientificName": str(t["ScientificName"]),
        "Rank": str(t["Rank"]), "GCName": str(t["GeneticCode"]["GCName"]),
        "MGCId": str(t["MitoGeneticCode"]["MGCId"]), "UpdateDate": str(t.get("UpdateDate", "")),
        "GenbankCommonName": str(other.get("GenbankCommonName", "")),
        "Synonym": [str(s) for s in other.get("Synonym", [])],
        "Includes": [str(s) for s in other.get("Includes", [])],
        "DispName": [str(n["DispName"]) for n in other.get("Name", [])],
        "Lineage": [[str(x["ScientificName"]), str(x["Rank"])] for x in t.get("LineageEx", [])],
    }


def text(value):
    return "".join(str(part) for part in value) if isinstance(value, list) else str(value)


def pubmed(record):
    rows = []
    for article in record["PubmedArticle"]:
        cit = article["MedlineCitation"]
        art = cit["Article"]
        completed = cit.get("DateCompleted", {})
        authors = "".join(str(a.get("ForeName", "")) + " " + str(a.get("LastName", "")) + ", "
                          for a in art.get("AuthorList", []))
        issue = art["Journal"]["JournalIssue"]["PubDate"]
        ids = article["PubmedData"].get("ArticleIdList", [])
        rows.append({
            "ArticleTitle": text(art["ArticleTitle"]),
            "DateCompleted": str(completed.get("Month", "")) + "." + str(completed.get("Year", "")),
            "Authors": authors,
            "Journal": str(art["Journal"].get("Title", "")),
            "JournalDate": str(issue.get("Month", "")) + "." + str(issue.get("Year", "")),
            "Status": str(cit.attributes.get("Status", "")),
            "Country": str(cit["MedlineJournalInfo"].get("Country", "")),
            "PMID": str(cit["PMID"]),
            "PublicationStatus": str(article["PubmedData"].get("PublicationStatus", "")),
            "ArticleIdType": str(ids[0].attributes["IdType"]) if ids else None,
        })
    return rows


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    print(json.dumps({"gbseq": gbseq, "taxon": taxon, "pubmed": pubmed}[kind](parse(path))))
