#pragma once

#include "shared/cadastro/Cadastro.h"
#include "shared/core/Decimal.h"

#include <QString>
#include <QStringList>
#include <optional>

// The CFOP register (NAT_OPER, one row per CFOP) without its window: the code field's rule, the checks and
// the save of a CFOP, its delete, the bar lists of codes and the filter words shared by every CFOP.
namespace pellurix {

struct RegistroCFOP {
    QString codigo; // as typed: "5,102", "5.102" or "5102"
    QString tipo, nome, classificacao, observacao, cstPisCofins;
    Decimal aliqPis, aliqCofins;
    QString cstIcmsValidacao, csosnValidacao, cstIcmsSugestao, csosnSugestao; // bar lists
    bool incideFcp = false;
    QString relacionadoDentro, relacionadoFora, relacionadoEx; // as typed ("9,999": none exists)
    QString finalidade, aplicacao;
    bool emiteNf = false;
    bool ativo = false;
    QString natOperCompativeis, natOperDefault, tipoTributacao, maisFiltros;
};

// What the code field shows and enables: the related group that is the CFOP itself (0 in-state, 1 out of
// state, 2 abroad, -1 none), the operation caption and the captions of the three related groups.
struct RegraCodigoCFOP {
    int grupoProprio = -1;
    QString descricao = QStringLiteral("---");
    // The related CFOPs' captions; before the code says entry or exit they name the place only.
    QString rotulos[3]
        = { QStringLiteral("Dentro do Estado"), QStringLiteral("Fora do Estado"), QStringLiteral("Exterior") };
};
RegraCodigoCFOP Regra_Codigo_CFOP(const QString& codigo);

// The CFOP typed as the register stores it ("5102" and "5,102" are 5.102); empty when it is none.
QString Codigo_CFOP_Armazenado(const QString& codigo);

// The save's checks in order: the first failure, nothing when it may be saved. `informacao` receives the
// notice that does not stop the save (sales CFOPs with PIS/COFINS CST 07 or 08); a rate that the CST does
// not support is set to zero in the record.
std::optional<Aviso> Valida_CFOP(RegistroCFOP& r, bool novo, std::optional<Aviso>& informacao);
// Writes the CFOP in one unit of work with its audit line; raises Erro on failure.
void Grava_CFOP(const RegistroCFOP& r, bool novo);
void Exclui_CFOP(const RegistroCFOP& r);
std::optional<RegistroCFOP> Le_CFOP(const QString& codigo);

// "|00|10|" from the chosen lines ("00 - TRIBUTADA ...": the first three characters, trimmed); "" for none.
QString Lista_Codigos_Escolhidos(const QStringList& linhas);
// The candidate lines of a CST ("CSTV", "CSTS") or CSOSN ("CSOSNV", "CSOSNS") list.
QStringList Linhas_Candidatas(const QString& tipo);

// The choices of a column of NAT_OPER ("APLICACAO", "FINALIDADE", "TIPO", "TIPO_TRIBUTACAO_NA_EMISSAO_NF"):
// the installation's own (the finalities of FINALIDADES_CFOP, fixed lists for the others) and the distinct
// values the rows hold (taxation kinds without their bars), blanks left out, sorted.
QStringList Valores_Coluna_CFOP(const QString& coluna);
// The lines of a bar list as the code-list panel shows them: for a CST or CSOSN kind the candidate line of
// each known code, for a nature kind ("NOPC", "NOPP") the code, " - " and its description.
QStringList Linhas_Da_Lista(const QString& tipo, const QString& lista);
// The lines offered beside them: the candidates not chosen, or the natures of the purpose offered for new
// documents whose code is not in the list.
QStringList Linhas_Disponiveis(const QString& tipo, const QString& lista, const QString& finalidade);

// Every filter word of every CFOP, sorted, once each.
QStringList Palavras_Filtro();
// "|A|B|" from the ticked words, "" for none.
QString Lista_Filtros(const QStringList& marcadas);
// Removes the word from every CFOP that holds it (|A|W|B| -> |A|B|, |W| -> ||), each statement in a unit of
// work of its own; raises Erro on failure.
void Exclui_Filtro_Definitivo(const QString& palavra);

} // namespace pellurix
