#pragma once

#include "devices/DriverImpressoraFiscal.h"

#include <memory>
#include <optional>

// The driver of printer type 12 (Epson), through the maker's library (InterfaceEpson). Amounts go as
// scaled digits; after every command the printer's state is read into one result text ("OK__" or "ERRO"
// and the decoded states), whose failure the routine tells in its own box. The operator's
// "InterfaceEpson.ini" gives the port speed, the lines per item and the decimals.
namespace pellurix {

class BibliotecaFabricante;

class DriverEpson : public DriverImpressoraFiscal {
public:
    // The library of type 12 named in the workstation's settings.
    DriverEpson();
    explicit DriverEpson(std::unique_ptr<BibliotecaFabricante> biblioteca);
    ~DriverEpson() override;

    // ---- the driver's own routines ----
    // The value rounded to `casas` (ties to even) and written as digits scaled by 10^casas ("3.456", 2 ->
    // "346").
    static QString FormataValor(int casas, const Decimal& valor);
    // The printer's totaliser for the program's tax code ("07" -> "Tg", "II" -> "I1").
    static QString AliquotaEpson(const QString& codigo);
    // The result text of the command just run: "OK__" or "ERRO", then the execution message, the command
    // and both decoded states, each on a line of the message box.
    QString Retorno(const QString& comando, int codigo);
    // The payment form's index in the printer's table: the first entry whose description contains the
    // name; empty when none (or the table could not be read, told).
    QString IndiceFormaPagamento(const QString& nome);
    int QtdeFormasPagamento();
    // "ABERTO", "FECHADO", or empty when it could not be read.
    QString EstadoCupom();
    // "ABERTA", "FECHADA", or empty when it could not be read.
    QString EstadoJornada();
    bool TrocaFormaPagamento(const QString& indiceOrigem, const QString& nomeDestino, const Decimal& valor);
    bool CancelaCupom(bool abrirPorta, bool fecharPorta);

    // ---- the contract ----
    bool abrirPorta() override;
    bool fecharPorta() override;
    bool abreCupom(PainelStatus* painel, const QString& cpfCnpj) override;
    bool vendeItem(PainelStatus* painel, const ItemCupom& item) override;
    bool iniciaFechamentoCupom(PainelStatus* painel, bool desconto, const Decimal& valor) override;
    bool efetuaFormaPagamento(PainelStatus* painel, const QString& indiceEcf, const QString& nome,
        const QString& textoExtra, const Decimal& valor) override;
    bool terminaFechamentoCupom(PainelStatus* painel, const FechamentoCupom& fechamento) override;
    bool cancelaCupom(PainelStatus* /*painel*/) override { return CancelaCupom(true, true); }
    bool cupomAberto() override { return EstadoCupom() == QLatin1String("ABERTO"); }
    bool avaliaRetorno() override;
    bool analisaEstado(const QString& comando, int codigo) override;

    int numeroCupom() override;
    bool abreComprovanteVinculado(
        const QString& numeroCupom, const QString& nomeForma, const QString& indiceEcf, const Decimal& valor) override;
    bool textoComprovanteVinculado(const QString& texto) override { return imprimeLinha(texto); }
    bool fechaComprovanteVinculado() override;
    bool comprovanteVinculadoAberto() override;
    bool abreRelatorioGerencial() override;
    bool textoRelatorioGerencial(const QString& texto) override { return imprimeLinha(texto); }
    bool fechaRelatorioGerencial() override;

    // The counters are not read from this printer.
    QString numeroSerie() override { return {}; }
    QString contadorReinicioOperacao() override { return {}; }
    Decimal vendaBrutaDia() override { return {}; }
    Decimal grandeTotal() override { return {}; }
    QString contadorReducaoZ() override { return {}; }
    QStringList aliquotas() override { return {}; }

    bool leituraX(PainelStatus* painel) override;
    bool reducaoZ(PainelStatus* painel) override;
    bool leituraMemoriaFiscal(
        PainelStatus* painel, const QString& inicial, const QString& final, bool completa) override;
    bool sangria(PainelStatus* painel, const QString& valor) override;
    bool suprimento(PainelStatus* painel, const QString& valor) override;
    bool valeTroco(PainelStatus* painel, const QString& valor) override;
    bool acionaGaveta(PainelStatus* painel) override;
    bool suportaTruncamento() const override { return false; }
    bool programaTruncamento(int /*escolha*/) override { return false; }
    bool programaHorarioVerao(const QString& escolha) override;
    bool programaFormaPagamento(const QString& descricao, bool vinculadaTef) override;
    bool programaAliquota(const Decimal& aliquota) override;
    QString erro() const override { return {}; }

private:
    struct Configuracao {
        int velocidade = 19200;
        int linhasPorItem = 1;
        int casasQuantidade = 2;
        int casasPreco = 2;
    };
    static Configuracao configuracao();
    // Runs the named command and judges its result text: a failure shows the box (title, the routine's
    // lines, then the result) and answers false. `ultimo` receives the result text.
    bool julgar(const char* funcao, std::optional<int> codigo, const QString& titulo, const QString& linhas,
        QString* ultimo = nullptr);
    // A command between the opening of the port and its closing; false without a box when the port did
    // not open (its own box was shown).
    template <class Comando> bool comPorta(Comando comando);
    bool imprimeLinha(const QString& texto);
    // Reads the fiscal-day data; empty when the reading failed.
    QString dadosJornada();
    QString codigoEstadoCupom(bool abrirPorta);
    // The execution message of the printer after the last command, upper-cased.
    QString mensagemExecucao();
    bool abrirCupomUmaVez(const QString& cpfCnpj, QString& resultado);

    std::unique_ptr<BibliotecaFabricante> m_biblioteca;
};

} // namespace pellurix
