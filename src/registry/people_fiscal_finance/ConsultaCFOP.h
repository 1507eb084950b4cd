#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The CFOP look-up without its window: the statement its filters build (every chosen value bound), the
// lists of its drop-downs, the rewriting and matching of the search text and the checks of a CFOP chosen
// under a purpose the caller fixed.
namespace pellurix {

struct FiltroCFOP {
    int operacao = 0; // 0 all, 1 entry, 2 exit
    int destino = 0; // 0 all, 1 inside the state, 2 another state, 3 abroad
    QString finalidade = QStringLiteral("TODAS");
    QString aplicacao = QStringLiteral("TODAS");
    QString tipoTributacao = QStringLiteral("TODOS");
    QString natureza = QStringLiteral("TODAS"); // "003 - VENDA ..."
    bool sugeridos = false; // "Mostrar Sugeridos"
    bool somenteAtivos = true; // "Ativos (Mais Comuns)"
    bool emiteNf = true; // "Sim"
    QStringList maisFiltros; // the ticked filter words
    bool alfabetica = false; // order by description
    QString cfopSempreListado; // the CFOP of the NF-e assistant, listed whatever the filters ("5,102")
};

struct ConsultaSqlCFOP {
    QString sql;
    QVariantList valores;
};

// The suggested CFOPs of the purpose ("NF-CFOP_" + purpose, branch 1) as stored ("5,102").
QStringList CFOPs_Sugeridos(const QString& finalidade);
// "Configurar" of the CFOP register and look-up: the suggestions screen ("TF_ConfigCFOP", through the
// look-up seam) on the finality (empty opens on "VENDA"), the operation (0 exit, 1 entry, -1 none) and the
// destination (0 inside the state, 1 another state, -1 none). Opened only with the right COP_EDIT (or an
// authorisation); false when not opened.
bool Configura_Sugeridos_Finalidade(const QString& finalidade, int operacao = -1, int destino = -1);
// The look-up's filters as that screen takes them: operation 2 exit gives 0, 1 entry gives 1; destination
// 1 inside the state gives 0, 2 another state gives 1; anything else none (-1). "TODAS" is no finality.
bool Configura_Sugeridos_Da_Consulta(const FiltroCFOP& filtro);
// The statement of the filters; `sugeridos` are the purpose's suggestions (none: no suggestion condition).
ConsultaSqlCFOP Consulta_CFOP_Filtrada(const FiltroCFOP& filtro, const QStringList& sugeridos);
// The same statement that also lists one CFOP outside the filters (a complete CFOP typed).
ConsultaSqlCFOP Consulta_CFOP_Com(const FiltroCFOP& filtro, const QStringList& sugeridos, const QString& cfop);
// The whole table, searched by CFOP (text beginning with a digit) or by description words.
ConsultaSqlCFOP Consulta_CFOP_Banco(const QString& texto, bool alfabetica);

// The drop-down lists, each headed by "TODAS"/"TODOS" and narrowed by the operation and destination.
QStringList Finalidades_Consulta_CFOP(int operacao, int destino);
QStringList Aplicacoes_Consulta_CFOP(int operacao, int destino, const QString& finalidade);
QStringList Tipos_Tributacao_CFOP();
QStringList Naturezas_Consulta_CFOP(int operacao, int destino, const QString& finalidade);

// The search text as the look-up rewrites it: "." becomes ","; four characters without "," become
// "5,102". Texts without a digit are left alone.
QString Reescreve_Busca_CFOP(const QString& texto);
// True when the text is a CFOP search (it begins with a digit 1 to 9).
bool Busca_Por_CFOP(const QString& texto);
// Points and commas dropped, upper-cased: the row contains the text, or every word typed is a word of the row.
bool Confere_Palavras_CFOP(const QString& digitado, const QString& textoDaLinha);

// A CFOP chosen under a purpose fixed by the caller: the failed checks joined (destination, operation,
// purpose), empty when it may be chosen. `finalidadeDoCfop` is the CFOP's own purpose.
QString Confere_CFOP_Escolhido(
    const QString& cfop, int operacao, int destino, const QString& finalidade, const QString& finalidadeDoCfop);

} // namespace pellurix
