#pragma once

#include <QString>

// Single values read out of XML texts by their plain markers, without parsing: the tax authority's return
// messages and the stored documents are read this way by every electronic-invoice flow. A missing marker
// never raises; it gives an empty value.
namespace pellurix {

// 1-based position of the first occurrence; 0 when absent.
int Posicao_Texto(const QString& procurado, const QString& texto);

// Between the first "<TAG>" and the first "</TAG>", the tag name compared without regard to case.
void Le_Tag_XML(const QString& tag, const QString& xml, QString& valor);
void Le_Tag_XML_Aninhada(const QString& externa, const QString& interna, const QString& xml, QString& valor);

// After the first opening marker up to the first closing marker, both sought without regard to case;
// empty when either is missing or the closing marker comes first. Markers are given whole.
void Extrai_Texto_Entre(const QString& abertura, const QString& fechamento, const QString& texto, QString& valor);
// As above, the closing marker sought after the opening one.
void Extrai_Texto_Entre_PosEx(const QString& abertura, const QString& fechamento, const QString& texto, QString& valor);
// The inner markers inside the part between the outer ones ("<infProt", "</infProt>", "<cStat>", "</cStat>").
void Extrai_Texto_Entre_Duplo(const QString& aberturaExterna, const QString& fechamentoExterno,
    const QString& aberturaInterna, const QString& fechamentoInterno, const QString& texto, QString& valor);
void Extrai_Texto_Entre_Duplo_PosEx(const QString& aberturaExterna, const QString& fechamentoExterno,
    const QString& aberturaInterna, const QString& fechamentoInterno, const QString& texto, QString& valor);
// As Extrai_Texto_Entre_Duplo on the text of the file; empty when it cannot be read.
void Extrai_Texto_Entre_Duplo_Arquivo(const QString& arquivo, const QString& aberturaExterna,
    const QString& fechamentoExterno, const QString& aberturaInterna, const QString& fechamentoInterno, QString& valor);

// The cStat inside infEvento (exact case).
void Le_cStat_Evento(const QString& xml, QString& status);
// Between "<nProt" and "</nProt", leaving out the character after the opening marker (its ">").
void Le_nProt(const QString& xml, QString& protocolo);
// The same rule for any pair of markers (exact case).
void Extrai_Texto_Tag_Aberta(const QString& texto, const QString& abertura, const QString& fechamento, QString& valor);

} // namespace pellurix
