#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// Label templates: how a thermal label printer (EPL2) prints product labels for the label stocks the fixed
// layouts do not cover. The rows of ETIQUETAS and ETIQUETA_CAMPOS come with the database; the screen only
// adjusts them.
namespace pellurix {

struct ModeloEtiqueta {
    int codigo = 0;
    QString nome;
    QString modeloBase; // "01".."08"
    QString impressoraBase; // "TLP2844", "GC420T", "ZD220T"
    QString linguagem; // "EPL" or "ZPL"
    int carreiras = 1;
    QString padrao;
    int temperatura = 0;
    int velocidade = 0;
    QString header;
    int filial = 0;
};

struct CampoEtiqueta {
    int codigo = 0;
    int codigoEtiqueta = 0;
    QString tipo;
    int ordem = 0;
    int prodMaxChar = 0;
    int prodLinha2Vert = 0;
    int barrasAltura = 0;
    int barrasTamEstreita = 0;
    int barrasTamLarga = 0;
    QString barrasImpCod;
    QString textoFixo;
    int fonte = 0;
    int fonteTamVert = 0;
    int fonteTamHori = 0;
    int rotacao = 0;
    std::array<int, 3> vertical { 0, 0, 0 }; // C1_VERTICAL .. C3_VERTICAL
    std::array<int, 3> horizontal { 0, 0, 0 };

    // TIPO + "_" + ORDEM with two digits: PRODUTO_01.
    QString campoDesc() const;
};

// The template list's filter (the label printing screen's): model, printer, language and branch.
struct FiltroModelosEtiqueta {
    QString modeloBase;
    QString impressoraBase;
    QString linguagem;
    int filial = 0;
};

// The usable templates (PADRAO other than "S"; a NULL one is not listed either) in CODIGO order, filtered
// when asked.
QList<ModeloEtiqueta> Lista_Modelos_Etiqueta(const std::optional<FiltroModelosEtiqueta>& filtro = std::nullopt);
QList<CampoEtiqueta> Campos_Modelo_Etiqueta(int codigoEtiqueta);

// "Salvar Alterações": the template's own columns (when given) and the changed fields, in one unit of work.
void Grava_Modelo_Etiqueta(const std::optional<ModeloEtiqueta>& modelo, const QList<CampoEtiqueta>& campos);

// The template's set-up commands, one a line, each ended by CR LF; the fifth and sixth replaced by speed
// ("S", 1 when 0) and density ("D", 12 when 0, at most 15).
QString Monta_Cabecalho_Etiqueta(const ModeloEtiqueta& modelo);

// The text of one field for a column (1 to 3): one line, or two joined by CR LF. Nothing for a language
// other than "EPL" (ZPL is not written yet).
std::optional<QString> Monta_Linha_Campo_Etiqueta(
    const CampoEtiqueta& campo, const QString& linguagem, int coluna, const QString& valor);

// The text between an EPL2 data field's double quotes: a quote or a backslash inside it is written with
// the backslash the printer reads as "the next character as it is".
QString Texto_Campo_Epl(const QString& valor);

// What a template prints for a product; an empty code gives the test data.
struct DadosEtiquetaProduto {
    bool teste = false;
    QString nome;
    QString barras;
    QString preco; // "1234,50"
    QString unidade;
    QString empresa;
};
DadosEtiquetaProduto Le_Dados_Etiqueta_Produto(const QString& codigoProduto);

// Test mode: the template screen's "Teste" (every column up to `coluna`, then "P1"); label mode: one
// column of a strip, "P1" and two empty lines after the template's last column.
enum class ModoEtiqueta { Teste, Etiqueta };

enum class ResultadoEtiqueta {
    Gravada, // the file exists
    NaoGravada, // a column beyond the template's, or the file could not be written
    Interrompida, // a language other than EPL: the operation that called stops
};

// Appends to the file (kept in the workstation's code page, CR LF) the header when asked and the fields of
// the product in the box for the column(s).
ResultadoEtiqueta Gera_Arquivo_Etiqueta(const ModeloEtiqueta& modelo, const QList<CampoEtiqueta>& campos,
    ModoEtiqueta modo, const QString& codigoProduto, bool cabecalho, const QString& arquivo, int coluna,
    bool imprimePreco, const QString& linguagem);

// "Teste" of the template screen: the file in "Dados" named by the model and the time; empty when nothing
// was written.
QString Arquivo_Teste_Etiqueta(const ModeloEtiqueta& modelo);

// Reading and writing the label files: Windows-1252 lines, each ended by CR LF.
QStringList Le_Linhas_Etiqueta(const QString& arquivo);
bool Grava_Linhas_Etiqueta(const QStringList& linhas, const QString& arquivo);

// The program's folder for the label files ("Dados"), created when missing; ends with a separator.
QString Pasta_Dados_Etiquetas();

} // namespace pellurix
