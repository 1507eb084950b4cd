#pragma once

#include "devices/DriverImpressoraFiscal.h"

#include <functional>
#include <memory>
#include <optional>

// The driver of printer type 11 (Daruma), through the maker's library (DarumaFramework). Every command
// follows one pattern: send it, read the error and warning numbers the library keeps for the last command
// and show them when there is an error, then show the plain text of a known error and offer to repeat
// the command.
namespace pellurix {

class BibliotecaFabricante;

class DriverDaruma : public DriverImpressoraFiscal {
public:
    // The library of type 11 named in the workstation's settings.
    DriverDaruma();
    explicit DriverDaruma(std::unique_ptr<BibliotecaFabricante> biblioteca);
    ~DriverDaruma() override;

    // ---- the driver's own routines ----
    // The text of a known error number; empty for a number outside the printer's table.
    static QString TextoErro(int numero);
    // Reads the error and warning of the last command (kept as the last numbers) and shows them when
    // there is an error; true when the error number is "000". `retornoMetodo` −1: no method was run.
    bool AnalisaRetorno(int retornoMetodo);
    // The plain box of the last error when it is a known one; false otherwise.
    bool MostraErro();
    bool PerguntaRepetir();
    bool ReducaoZPendente();
    // The printer's information of that index ("26" coupon number, "78" serial...); nothing when the
    // reading failed. Indexes "1" and "2" come with two implied decimals and are answered as amounts.
    std::optional<QString> RetornaInformacaoECF(const QString& indice);
    // Finds the printer's port and speed, then reads its tax rates as "code|rate" lines.
    QStringList Busca_Porta_Velocidade();
    // The tax-rate text of the library ("T1800;T0000;TF1;SIS1") as "code|rate" lines ("01|18,00", "F1|0").
    static QStringList Aliquotas_Do_Texto(const QString& texto);
    int ultimoErro() const { return m_ultimoErro; }
    int ultimoAviso() const { return m_ultimoAviso; }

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
    bool avaliaRetorno() override;
    bool analisaEstado(const QString& /*comando*/, int /*codigo*/) override { return true; }

    int numeroCupom() override;
    bool abreComprovanteVinculado(
        const QString& numeroCupom, const QString& nomeForma, const QString& indiceEcf, const Decimal& valor) override;
    bool textoComprovanteVinculado(const QString& texto) override;
    bool fechaComprovanteVinculado() override;
    bool comprovanteVinculadoAberto() override;
    bool abreRelatorioGerencial() override;
    bool textoRelatorioGerencial(const QString& texto) override;
    bool fechaRelatorioGerencial() override;

    QString numeroSerie() override;
    QString contadorReinicioOperacao() override;
    Decimal vendaBrutaDia() override;
    Decimal grandeTotal() override;
    QString contadorReducaoZ() override;
    QStringList aliquotas() override { return Busca_Porta_Velocidade(); }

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
    // The printer's rates are not programmed from the system.
    bool programaAliquota(const Decimal& /*aliquota*/) override { return false; }
    QString erro() const override { return {}; }

private:
    // Sends a command; nothing when the library lacks the function (already told).
    using Envio = std::function<std::optional<int>()>;
    // The retry pattern: the command, its analysis, the known error's box and the question to repeat.
    bool executar(const Envio& enviar);
    // A command of texts only.
    template <class... Textos> Envio comando(const char* nome, Textos... textos);
    // While the last error is a known one and the user asks to, shows it again.
    void repetirErroAnterior();
    std::optional<Decimal> registro(const QString& indice);

    std::unique_ptr<BibliotecaFabricante> m_biblioteca;
    int m_ultimoErro = 0;
    int m_ultimoAviso = 0;
};

} // namespace pellurix
