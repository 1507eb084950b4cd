#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The NF-e or NFC-e a branch issued in a period, read from the signed XML files the emission keeps in the
// branch's folder rather than from the database: the documents, the totals per CFOP and of sales, and the log
// the report screen shows. Files of another branch found in the folder are moved to that branch's folder.
namespace pellurix::relatorios {

enum class ModeloNota { NFe, NFCe };

enum class FiltroCanceladas { Todas = 0, NaoCanceladas = 1, Canceladas = 2 };

// Status texts of a listed document.
inline const QString kStatusAutorizada = QStringLiteral("AUTOR...");
inline const QString kStatusDenegada = QStringLiteral("DENEG...");
inline const QString kStatusCancelada = QStringLiteral("CANCEL...");
inline const QString kStatusPendente = QStringLiteral("PENDEN..");

struct DocumentoEmitido {
    QString serieNF; // "1-4521"
    QDate emissao;
    QString cnpjCliente; // the recipient's CPF, else its CNPJ, as written
    QString nomeCliente;
    QString status;
    Decimal frete;
    Decimal desconto;
    Decimal icmsSubst;
    QString chave;
    Decimal total;
    Decimal icms;
    Decimal pis;
    Decimal cofins;
    QString tipo; // "Entr." or "Saída"
    QString cfop; // of the first item
    QString cancelado; // "S" when the program stored its cancellation (or keeps its cancellation event)
    qint64 numero = 0;

    bool pendente() const { return status == kStatusPendente; }
};

struct PedidoNotasEmitidas {
    ModeloNota modelo = ModeloNota::NFe;
    int filial = 1;
    QDate inicial;
    QDate final;
    FiltroCanceladas filtro = FiltroCanceladas::Todas;
};

// Sums of the documents' totals, exact as written in the files.
struct TotaisNotasEmitidas {
    QMap<QString, Decimal> porCfop; // every status; in ascending CFOP text
    std::optional<Decimal> autorizadas; // documents not cancelled
    std::optional<Decimal> canceladas; // cancelled documents
    std::optional<Decimal> vendas; // documents of a sales CFOP
    Decimal vendasCanceladas; // of those, the cancelled ones
};

struct ResultadoNotasEmitidas {
    QList<DocumentoEmitido> documentos; // by emission date and number; pending documents included
    TotaisNotasEmitidas totais;
    QStringList log;
    // A document with a protocol was listed (pending documents alone do not count).
    bool listouNotas = false;
};

// What the scan shows while it runs; the screen gives the progress window, the tests nothing.
class AcompanhamentoNotas {
public:
    virtual ~AcompanhamentoNotas() = default;
    virtual void abrir(const QString& texto, int maximo) { Q_UNUSED(texto) Q_UNUSED(maximo) }
    virtual void atualizar(const QString& texto, int posicao) { Q_UNUSED(texto) Q_UNUSED(posicao) }
    // The user pressed "Cancelar".
    virtual bool cancelado() { return false; }
    virtual void fechar() { }
};

// The scan of the branch's folder. Nothing when it stops silently: no file written in the window (after its
// box) or the user cancelled. A file that cannot be read or is cut short is left out and named in the log.
std::optional<ResultadoNotasEmitidas> Carrega_Listagem_XML(
    const PedidoNotasEmitidas& pedido, AcompanhamentoNotas& acompanhamento);

// The CFOP (four digits) is one of the sales CFOPs of the model (the NFC-e has no 5922 and 6922).
bool CFOP_De_Venda(const QString& cfop, ModeloNota modelo);

// The folder of the branch's signed files of the model, with its trailing backslash.
QString Pasta_Notas_Emitidas(ModeloNota modelo, int filial);

} // namespace pellurix::relatorios
