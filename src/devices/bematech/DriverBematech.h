#pragma once

#include "devices/DriverImpressoraFiscal.h"

#include <QByteArray>
#include <memory>
#include <optional>

// The driver of printer type 1 (Bematech), through the maker's library (BEMAFI32). Every command first
// checks that the printer is on, then sends one library command and judges its return code and the
// printer's status bytes ACK, ST1 and ST2. Problems are told to the user in the shared message box; the
// optional status panel gets a success or failure text.
namespace pellurix {

class BibliotecaFabricante;

class DriverBematech : public DriverImpressoraFiscal {
public:
    // The library of type 1 named in the workstation's settings.
    DriverBematech();
    explicit DriverBematech(std::unique_ptr<BibliotecaFabricante> biblioteca);
    ~DriverBematech() override;

    // ---- the driver's own routines ----
    // Whether the printer is on; with `somenteEnergia` only "off" fails, otherwise every library error too.
    bool VerificaLigada(PainelStatus* painel, bool somenteEnergia);
    // Judges a command's return code and the status bytes; strict checks refuse an open coupon.
    bool AnalisaRetorno(const QString& comando, int codigo, bool estrito);
    // Judges the status bytes alone, one whole value of ST1 and of ST2 at a time.
    bool AnalisaStatus(bool aceitaCupomAberto);
    // AnalisaStatus until it is good or the user stops retrying.
    bool AvaliaRetorno();
    // -1 when the printer is off or refused, 999999 when it gave nothing, else 1 truncation, 0 rounding.
    int VerificaTruncamento();
    bool ProgramaTruncamento();
    bool ProgramaArredondamento();
    int ultimoRetorno() const { return m_ultimoRetorno; }

    // ---- the contract ----
    bool abrirPorta() override;
    bool fecharPorta() override;
    bool abreCupom(PainelStatus* painel, const QString& cpfCnpj) override;
    bool vendeItem(PainelStatus* painel, const ItemCupom& item) override;
    bool iniciaFechamentoCupom(PainelStatus* painel, bool desconto, const Decimal& valor) override;
    bool efetuaFormaPagamento(PainelStatus* painel, const QString& indiceEcf, const QString& nome,
        const QString& textoExtra, const Decimal& valor) override;
    bool terminaFechamentoCupom(PainelStatus* painel, const FechamentoCupom& fechamento) override;
    bool cancelaCupom(PainelStatus* painel) override;
    bool cupomAberto() override;
    bool avaliaRetorno() override { return AvaliaRetorno(); }
    bool analisaEstado(const QString& comando, int codigo) override;

    int numeroCupom() override;
    bool abreComprovanteVinculado(
        const QString& numeroCupom, const QString& nomeForma, const QString& indiceEcf, const Decimal& valor) override;
    bool textoComprovanteVinculado(const QString& texto) override;
    bool fechaComprovanteVinculado() override;
    bool comprovanteVinculadoAberto() override { return true; }
    bool abreRelatorioGerencial() override;
    bool textoRelatorioGerencial(const QString& texto) override;
    bool fechaRelatorioGerencial() override;

    QString numeroSerie() override;
    QString contadorReinicioOperacao() override { return QStringLiteral("000001"); }
    Decimal vendaBrutaDia() override;
    Decimal grandeTotal() override;
    QString contadorReducaoZ() override;
    QStringList aliquotas() override { return {}; }

    bool leituraX(PainelStatus* painel) override;
    bool reducaoZ(PainelStatus* painel) override;
    bool leituraMemoriaFiscal(
        PainelStatus* painel, const QString& inicial, const QString& final, bool completa) override;
    bool sangria(PainelStatus* painel, const QString& valor) override;
    bool suprimento(PainelStatus* painel, const QString& valor) override;
    bool valeTroco(PainelStatus* painel, const QString& valor) override;
    bool acionaGaveta(PainelStatus* painel) override;
    bool suportaTruncamento() const override { return true; }
    bool programaTruncamento(int escolha) override;
    bool programaHorarioVerao(const QString& escolha) override;
    bool programaFormaPagamento(const QString& descricao, bool vinculadaTef) override;
    bool programaAliquota(const Decimal& aliquota) override;
    QString erro() const override { return {}; }

private:
    struct Comando;
    // The pattern of a command routine: power check, the command, its judgement, the panel's text.
    bool executar(PainelStatus* painel, const Comando& comando);
    // A reading into a buffer of `tamanho` blanks: the buffer when the answer is good, else nothing.
    std::optional<QByteArray> ler(const char* funcao, int tamanho);
    // Bit 0 of the fiscal flags; nothing when the printer did not answer (already told).
    std::optional<bool> lerCupomAberto();
    // Resets the printer after a refused answer.
    void resetar();

    std::unique_ptr<BibliotecaFabricante> m_biblioteca;
    int m_ultimoRetorno = 0;
};

} // namespace pellurix
