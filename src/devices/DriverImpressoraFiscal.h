#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <QStringList>

// What a fiscal-printer model's driver does for the ECF_ routines. A driver tells the user about its own
// failures (in the shared message box) and answers false; the routines add nothing.
namespace pellurix {

// The optional status line of a screen that the drivers write a success or failure text into. Callers
// may pass none.
class PainelStatus {
public:
    virtual ~PainelStatus() = default;
    virtual void mostrar(const QString& texto) = 0;
};

// One item of a coupon, as the printer registers it.
struct ItemCupom {
    QString aliquota; // the item's tax code, two characters
    QString codigo; // barcode or product code
    QString descricao;
    Decimal quantidade; // three decimals
    Decimal valorUnitario;
};

// The customer block of a coupon's closing. `mensagem` is the whole closing message (eight pieces of 48
// columns) for the drivers that print it as it stands; the others build theirs from the parts.
struct FechamentoCupom {
    QString chaveVenda;
    QString vendedor;
    QString rodape1; // centred in 48 columns
    QString rodape2;
    QString cliente;
    QString cpfCnpj;
    QString inscricao;
    QString endereco; // the address line
    QString bairro;
    QString cidade;
    QString estado;
    QString cep;
    QString linhaTributos; // the approximate-taxes line
    QString mensagem;
};

class DriverImpressoraFiscal {
public:
    virtual ~DriverImpressoraFiscal() = default;

    // ---- the coupon ----
    virtual bool abrirPorta() = 0;
    virtual bool fecharPorta() = 0;
    virtual bool abreCupom(PainelStatus* painel, const QString& cpfCnpj) = 0;
    virtual bool vendeItem(PainelStatus* painel, const ItemCupom& item) = 0;
    // Discount (true) or surcharge on the subtotal; the value rounded to two decimals.
    virtual bool iniciaFechamentoCupom(PainelStatus* painel, bool desconto, const Decimal& valor) = 0;
    virtual bool efetuaFormaPagamento(PainelStatus* painel, const QString& indiceEcf, const QString& nome,
        const QString& textoExtra, const Decimal& valor)
        = 0;
    virtual bool terminaFechamentoCupom(PainelStatus* painel, const FechamentoCupom& fechamento) = 0;
    virtual bool cancelaCupom(PainelStatus* painel) = 0;
    virtual bool cupomAberto() = 0;
    // Whether the printer's last reply is good; may ask the user to retry.
    virtual bool avaliaRetorno() = 0;
    // Whether the reply of a library command (its name and return code) is good.
    virtual bool analisaEstado(const QString& comando, int codigo) = 0;

    // ---- linked receipts and management reports ----
    // Number of the current coupon; 0 when the printer gave none.
    virtual int numeroCupom() = 0;
    virtual bool abreComprovanteVinculado(
        const QString& numeroCupom, const QString& nomeForma, const QString& indiceEcf, const Decimal& valor)
        = 0;
    virtual bool textoComprovanteVinculado(const QString& texto) = 0;
    virtual bool fechaComprovanteVinculado() = 0;
    virtual bool comprovanteVinculadoAberto() = 0;
    virtual bool abreRelatorioGerencial() = 0;
    virtual bool textoRelatorioGerencial(const QString& texto) = 0;
    virtual bool fechaRelatorioGerencial() = 0;

    // ---- counters ----
    // Empty when the printer gave none.
    virtual QString numeroSerie() = 0;
    // The operation-restart counter (CRO) as the printer tells it; empty when it could not be read.
    virtual QString contadorReinicioOperacao() = 0;
    virtual Decimal vendaBrutaDia() = 0;
    virtual Decimal grandeTotal() = 0;
    // Count of Z reductions as the printer tells it; empty when it could not be read.
    virtual QString contadorReducaoZ() = 0;
    // The tax rates stored in the printer (Daruma), one line each: the code, "|" and the rate ("01|18,00",
    // "F1|0"); empty when nothing was read.
    virtual QStringList aliquotas() = 0;

    // ---- readings, cash and programming ----
    virtual bool leituraX(PainelStatus* painel) = 0;
    virtual bool reducaoZ(PainelStatus* painel) = 0;
    // Dates as six digits (ddmmyy); complete or simplified reading.
    virtual bool leituraMemoriaFiscal(PainelStatus* painel, const QString& inicial, const QString& final, bool completa)
        = 0;
    // Amounts as the user typed them.
    virtual bool sangria(PainelStatus* painel, const QString& valor) = 0;
    virtual bool suprimento(PainelStatus* painel, const QString& valor) = 0;
    virtual bool valeTroco(PainelStatus* painel, const QString& valor) = 0;
    virtual bool acionaGaveta(PainelStatus* painel) = 0;
    // Models without the option answer false with suportaTruncamento() false.
    virtual bool suportaTruncamento() const = 0;
    virtual bool programaTruncamento(int escolha) = 0; // 0 truncation, 1 rounding
    // "A" switches daylight saving on, anything else off; models that only toggle it ignore the choice.
    virtual bool programaHorarioVerao(const QString& escolha) = 0;
    virtual bool programaFormaPagamento(const QString& descricao, bool vinculadaTef) = 0;
    virtual bool programaAliquota(const Decimal& aliquota) = 0;

    // A failure the driver did not tell the user itself ("" when it did).
    virtual QString erro() const = 0;
};

} // namespace pellurix
