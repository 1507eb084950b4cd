#pragma once

#include "shared/core/Sessao.h"

#include <QString>
#include <QStringList>

// The fixed code tables of the fiscal documents kept in code: states (UF) with their IBGE codes, names and
// prepositions, the central bank's countries, the UTC offsets of the states, the texts of the tax
// authority's return codes, the descriptions of the tax situation codes and the positions of NF-e field
// values in their drop-down lists. Pure look-ups: no database, nothing shown unless a routine says so.
namespace pellurix {

// UTC offset of the day for the company's state, found at start-up (empty until then).
struct FusoDoDia {
    QString sFusoHorario;
};
inline FusoDoDia& fusoDoDia()
{
    return estadoDaSessao<FusoDoDia>();
}

// States, by their position 0 (EX) to 27 in the state table (the index of every drop-down list of states).
int Indice_UF(const QString& uf); // upper-cased first; -1 for any other text
QString UF_Por_Indice(int posicao); // empty outside 0..27
QString Codigo_IBGE_Por_Indice_UF(int posicao); // empty outside 0..27
QString Codigo_IBGE_UF(const QString& uf); // upper-cased first; "00" for any other text
// Name in capitals of the first row whose code equals the text or occurs in it between bars (case-sensitive).
QString Nome_Estado_UF(const QString& texto);
QString Sigla_UF_Do_Estado(const QString& nome); // exact name in capitals -> UF
// "Distrito Federal"; with the preposition "no Distrito Federal" (a code outside the table: "" or " ").
QString Nome_Estado_Com_Preposicao(const QString& uf, bool comPreposicao);
void Primeira_Maiuscula(const QString& texto, QString& resultado);
// The text occurs, case-sensitively, in the codes between runs of "¬"; "COM_MENS" tells an unknown one.
bool Valida_UF(const QString& uf, const QString& modo);

// Countries of the central bank's table in the order of the NF-e screens' country list.
int Quantidade_Paises();
int Indice_Pais(int codigo); // -1 outside the table
QString Nome_Pais(int codigo); // blank-padded to 40; empty outside the table
int Codigo_Pais_Por_Indice(int posicao); // 0 outside the table

// Positions of NF-e field values in their drop-down lists.
int Indice_Modalidade_Frete(int modalidade);
int Retorna_ItemIndex_FinalidadeNFe(const QString& finalidade); // tells an unknown purpose
int Retorna_ItemIndex_IndPresencaNFE(const QString& indicador); // tells an unknown indicator

// UTC offsets. Every text assigns a value.
void Fuso_Horario_Sem_Horario_Verao(const QString& uf, QString& fuso);
void Fuso_Horario_Com_Horario_Verao(const QString& uf, QString& fuso);
// The offset of the fiscal documents' date-times: the branch's Nota_Fiscal_Eletronica_Fuso, else the
// offset of the day found at start-up, else the daylight-saving table of the web database ("-03:00"
// when it cannot be reached).
void Retorna_Fuso_Horario(const QString& uf, QString& fuso);

// Return-code texts.
void Mensagem_Status_Sefaz(const QString& padrao, const QString& codigo, QString& texto);
void Mensagem_Sefaz_Ini(const QString& codigo, QString& texto);

// Descriptions of the tax situation codes; empty for a code outside the table.
void Descricao_CST_ICMS(const QString& cst, QString& texto); // "060" and "60" alike
void Descricao_CSOSN(const QString& csosn, QString& texto);
void Descricao_CST_PisCofins(const QString& cst, QString& texto);
// Every PIS/COFINS CST of the table, in its order.
QStringList Codigos_CST_PisCofins();
// The two-digit CST of a position of the ICMS-situation chooser (0 -> "00" ... 10 -> "90"); empty outside.
QString CST_ICMS_Por_Indice(int posicao);
// True for a two-digit ICMS situation of the table ("00", "10" ... "90").
bool Situacao_ICMS_Valida(const QString& situacao);

} // namespace pellurix
