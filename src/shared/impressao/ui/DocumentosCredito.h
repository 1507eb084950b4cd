#pragma once

#include "shared/core/Decimal.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Promissory notes and payment booklets of a sale: its "NP" and "CN" receivables read from DUP_REC,
// laid out as graphic reports (three notes or four booklet leaves per A4 page), and sent where the user
// asked: screen, printer, a file in "Enviados\" or the document e-mail screen.
namespace pellurix {

struct TIDDocVenda;

struct NotaPromissoriaVenda {
    int ordem = 0;
    QString numeroDuplic;
    Decimal valor;
    QDate vencimento;
    QString valorFormatado; // "******1.234,50"
    QStringList linhas; // the ten lines of the wording
};

struct ParcelaCarne {
    int ordem = 0;
    QString numeroDuplic;
    QString parcela;
    QDate emissao;
    QDate vencimento;
    Decimal valor;
    Decimal jurosDia;
    QString nome, cgcCpf, endereco, bairro, cidade, estado, cep;
    QString prestacaoExtenso; // "( 100,00  +  10,00  =  110,00 )"
    QString codigoBarras; // 48 digits
};

// The sale's notes (one instalment when the duplicate number is given). None: the error box, empty list.
QList<NotaPromissoriaVenda> Carrega_Notas_Promissorias(const TIDDocVenda& documento, const QString& numeroDuplicata);
// The sale's booklet leaves. A document without its sale key is refused with the error box: the
// condition on the sale is never dropped (that would list every client's booklet).
QList<ParcelaCarne> Carrega_Carne(const TIDDocVenda& documento, const QString& numeroDuplicata);

// Layouts. localData is the place and date of issue ("BRASILIA, 05 de março de 2026"); an image that
// is null leaves its place empty.
RelatorioBandas Relatorio_Notas_Promissorias(
    const QList<NotaPromissoriaVenda>& notas, const QString& localData, const QImage& brasao);
RelatorioBandas Relatorio_Carne(const QList<ParcelaCarne>& parcelas, const QString& empresa, const QImage& logo);

// How a graphic document leaves the program (screen or printer); the forms install the real one.
class SaidaRelatorioGrafico {
public:
    virtual ~SaidaRelatorioGrafico() = default;
    virtual void visualizar(const RelatorioBandas& relatorio) = 0;
    // With the print dialog; false when cancelled or not printed.
    virtual bool imprimir(const RelatorioBandas& relatorio) = 0;
};
void definirSaidaRelatorioGrafico(std::unique_ptr<SaidaRelatorioGrafico> saida);

// Sends the report by mode: "TELA" preview; "PDF", "HTML", "RTF", "XLS" or "JPG" the file
// "Enviados\<nome>.<ext>" in the program folder (answered in arquivoGerado; for "JPG" an old
// "IMG0001.JPG" of that folder is removed first); anything else the printer. False when nothing was output.
bool Saida_Documento_Grafico(const RelatorioBandas& relatorio, const QString& modoSaida, const QString& nomeArquivo,
    QString* arquivoGerado = nullptr);
// Whether that mode ends on the printer: a preview or a file (an e-mail attachment) needs none.
bool Saida_Vai_Para_Impressora(const QString& modoSaida);

// The print form's two outputs: load, lay out, output. False when nothing was loaded or output.
bool Emite_Notas_Promissorias(const TIDDocVenda& documento, const QString& numeroDuplicata, const QString& modoSaida,
    QString* arquivoGerado = nullptr);
bool Emite_Carne(const TIDDocVenda& documento, const QString& numeroDuplicata, const QString& modoSaida,
    QString* arquivoGerado = nullptr);

// Entry points of the sales screens: sAcao "IMPRIMIR", "VISUALIZAR" or "ENVIAR" (the e-mail screen with
// "NP Pedido:" / "Carne Pedido:" and the order number, or for a duplicate without sale "Nota promissória:" /
// "Carne:" and its number); the sale must have a plan of the nature, else the information box. Always
// true, as the callers expect.
bool Imprime_NotaPromissoria(const TIDDocVenda& documento, const QString& sNumeroDuplic, const QString& sAcao);
bool Imprime_Carne_Venda(const TIDDocVenda& documento, const QString& sNumeroDuplic, const QString& sAcao);
// Instalments of the sale of that "NP"/"CN" duplicate whose plan has the nature; 0 for other numbers.
int Conta_Parcelas_Natureza_Venda(const QString& sNatureza, const QString& sNumeroDuplic);

} // namespace pellurix
