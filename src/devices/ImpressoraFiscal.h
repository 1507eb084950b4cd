#pragma once

#include "devices/DriverImpressoraFiscal.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The fiscal printer (ECF) as the screens see it: the ECF_ routines find the printer that serves the
// operator, show the wait window while it works, call the driver of its type and answer whether the
// operation was done. A false answer has been told to the user already (by the driver or here); callers
// only decide whether to retry, cancel or stop. Presentation mode (CONFIG "AA_DEMO-APRESENTACAO" = "S")
// works as type 0 with the demonstration coupon printer; outside it, type 0 is no printer, and nothing
// is reported as done that no printer did.
namespace pellurix {

// Printer types of the operator's settings ("Imp_Fiscal-Impressora").
enum TipoImpressoraFiscal {
    EcfNenhuma = 0,
    EcfBematech = 1,
    EcfElgin = 10,
    EcfDaruma = 11,
    EcfEpson = 12,
    EcfBematechContadores = 13,
    EcfUrano = 15,
};

// Installs the driver of one printer type (nullptr removes it). Types 1, 10, 11, 12 and 15 have their drivers built in,
// on the maker's library named in the workstation's settings; an installed driver takes its place.
void definirDriverImpressoraFiscal(int tipo, std::unique_ptr<DriverImpressoraFiscal> driver);
// The driver of the type; nullptr, after telling the user, when the type has none.
DriverImpressoraFiscal* driverImpressoraFiscal(int tipo);

int Retorna_TipoImpressoraFiscal();
// "COM1".."COM8", "LPT1", "LPT2", "COM9", or "NENHUMA" (none).
QString Retorna_PortaImpressoraFiscal();
QString Retorna_ModeloApresentacao();
// True when the branch's CONFIG "AA_DEMO-APRESENTACAO" is "S".
bool Modo_Apresentacao_ECF();

// True when the workstation's settings name a fiscal printer: a port and a model.
bool Impressora_Fiscal_Configurada();

// ---- the coupon ----

bool ECF_AbrePorta();
bool ECF_FechaPorta();
bool ECF_AbreCupom(const QString& chaveVenda, PainelStatus* painel, const QString& cpfCnpj);
// The code sent is the product's barcode when it is filled and unique; the quantity is rounded to three
// decimals. `sequencia` ("000") is not used by any printer.
bool ECF_VendeItem(PainelStatus* painel, const QString& aliquota, const QString& sequencia, const QString& descricao,
    const QString& codigo, const Decimal& quantidade, const Decimal& valorUnitario);
bool ECF_IniciaFechamentoCupom(PainelStatus* painel, bool desconto, const Decimal& valor);
// On types 1, 9, 11 and 13 the sale's change is added to its last payment line (highest ORDEM), so the
// printer receives the amount handed over and prints the change itself.
bool ECF_EfetuaFormaPagamento(const QString& chaveVenda, int ordem, PainelStatus* painel, const QString& indiceEcf,
    const QString& nomeFormaEcf, const QString& textoExtra, const Decimal& valor);
// Client name and CPF/CNPJ serve remote sales only.
bool ECF_TerminaFechamentoCupom(
    PainelStatus* painel, const QString& chaveVenda, const QString& cliente, const QString& cpfCnpj);
bool ECF_CancelaUltimoCupom(PainelStatus* painel);
bool ECF_CupomAberto();
bool ECF_AvaliaRetorno();
bool ECF_AnalisaEstado(const QString& comando, int codigo);

// The customer block of the sale's closing message and the message itself (eight pieces of 48 columns).
FechamentoCupom Monta_Fechamento_Cupom(const QString& chaveVenda, const QString& cliente, const QString& cpfCnpj);
// Client, CPF/CNPJ with IE/RG, seller, address, two location lines (district, city, state and CEP, then the
// taxes line; or the taxes line and 48 dashes when district and city are blank) and the two footers.
QString Mensagem_Fechamento_Cupom(const FechamentoCupom& fechamento);
// "Vr aprox dos Tributos R$<38,84% of the total>(38,84%) Fonte:IBPT"; without a total, no amount.
QString Linha_Tributos_Aproximados(const std::optional<Decimal>& total);

// ---- linked receipts, management reports and counters ----

// Number of the current coupon of the workstation's printer; 0 when the printer gives none or its type
// has no coupons. Presentation mode: 999998.
int ECF_NumeroCupom();
bool ECF_AbreComprovanteVinculado(
    const QString& numeroCupom, const QString& nomeFormaEcf, const QString& indiceEcf, const Decimal& valor);
bool ECF_TextoComprovanteVinculado(const QString& texto);
bool ECF_FechaComprovanteVinculado();
bool ECF_ComprovanteVinculadoAberto();
bool ECF_AbreRelatorioGerencial();
bool ECF_TextoRelatorioGerencial(const QString& texto);
bool ECF_FechaRelatorioGerencial();
// The line separator between receipt lines: CR LF on types 1, 11 and 15, empty otherwise.
void ECF_QuebraLinha(QString& quebra);
void ECF_NumeroSerie(QString& numero);
int ECF_RetornaCRO();
Decimal TotalVendasBrutaECF_DoDia();
Decimal TotalVendasGeralECF_GT();
bool TEF_Habilitado();

// ---- readings, cash and programming ----

bool ECF_AcionaGaveta(PainelStatus* painel = nullptr);
bool ECF_LeituraX(PainelStatus* painel = nullptr);
bool ECF_ReducaoZ(PainelStatus* painel = nullptr);
// Asks for the complete ("C") or simplified ("S") reading first; another answer is refused.
bool ECF_LeituraMemoriaFiscal(const QString& inicial, const QString& final, PainelStatus* painel = nullptr);
// Amounts as the user typed them.
bool ECF_Sangria(const QString& valor, PainelStatus* painel = nullptr);
bool ECF_Suprimento(const QString& valor, PainelStatus* painel = nullptr);
bool ECF_ValeTroco(const QString& valor, PainelStatus* painel = nullptr);
bool ECF_ProgramaTruncamento(int escolha);
// "A" switches daylight saving on, "D" off (only Daruma tells them apart; the others toggle).
bool ECF_ProgramaHorarioVerao(const QString& escolha = QStringLiteral("A"));
bool ECF_ProgramaFormaPagamento(const QString& descricao, bool vinculadaTef, PainelStatus* painel = nullptr);
// "T011700": three characters of index (not used), then the rate in hundredths (17,00).
bool ECF_ProgramaAliquota(const QString& indiceEAliquota, PainelStatus* painel = nullptr);
// No printer offers it: the panel says so.
void ECF_TrocaBobina(PainelStatus* painel);

} // namespace pellurix
