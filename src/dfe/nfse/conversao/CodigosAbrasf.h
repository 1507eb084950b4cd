#pragma once

#include "dfe/nfse/conversao/Enumeracoes.h"

#include <QString>

// The codes of the ABRASF version 2 messages (the form ISSNet writes and answers in). Unknown texts read
// as the table's first value; a value with no code writes nothing.
namespace pellurix::dfe::nfse {

QString SimNaoToStr(TnfseSimNao t);
TnfseSimNao StrToSimNao(bool& ok, const QString& s);
// retNenhum has no code, so its element is left out.
QString RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t);
TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, const QString& s);
// Retained "1", not retained "2", substitution "3"; stNenhum (unset) empty.
QString IssRetidoToStr(TnfseSituacaoTributaria t);
TnfseSituacaoTributaria StrToIssRetido(bool& ok, const QString& s);
// The taker "1", the intermediary "2"; an empty text reads as rtNenhum.
QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao t);
TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const QString& s);
QString ExigibilidadeISSToStr(TnfseExigibilidadeISS t);
TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const QString& s);
QString TipoRPSToStr(TTipoRPS t);
TTipoRPS StrToTipoRPS(bool& ok, const QString& s);
QString StatusRPSToStr(TStatusRPS t);
TStatusRPS StrToStatusRPS(bool& ok, const QString& s);

} // namespace pellurix::dfe::nfse
