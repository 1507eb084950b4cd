#pragma once

#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "testsupport/AmbienteTeste.h"

#include <QStringList>
#include <optional>
#include <stdexcept>
#include "testsupport/Literais.h"

namespace pellurix::nfe {

using ::pellurix::teste::t;

inline Decimal d(const char* s)
{
    return Decimal::fromString(QString::fromLatin1(s));
}

// The recipient of the tests' NFs: a person, not an ICMS contributor, at an address in São Paulo (SP).
inline void destinatarioDeTeste(CabecalhoNF& c)
{
    c.codigoCliente = QStringLiteral("1");
    c.nomeCliente = QStringLiteral("JOAO DA SILVA");
    c.cnpjCpf = QStringLiteral("123.456.789-09");
    c.indiceIndicadorIE = 2; // "9 - não contribuinte"
    c.indiceMotivo = 1;
    c.ufDestinatario = c.estado = QStringLiteral("SP");
    c.endereco = QStringLiteral("RUA DAS FLORES");
    c.numero = QStringLiteral("100");
    c.bairro = QStringLiteral("CENTRO");
    c.cidade = QStringLiteral("SAO PAULO");
    c.codigoCidade = QStringLiteral("3550308");
    c.cep = QStringLiteral("01001-000");
}

// Answers "OK" up to the failing step, which answers an error text.
class PassosGravados : public PassosEmissaoNF {
public:
    std::optional<PassoEmissao> falha;
    bool lancar = false;
    QList<PassoEmissao> chamados;
    QString executar(PassoEmissao passo, EnvioNF&) override
    {
        chamados << passo;
        if (lancar)
            throw std::runtime_error("falha no módulo de assinatura");
        return falha == passo ? QStringLiteral("Servidor fora do ar") : QStringLiteral("OK");
    }
};

// Records what the form asked of its other half and of the emission steps.
class ServicosGravados : public ServicosEntradaNF {
public:
    QStringList chamadas;
    QString consumo = QStringLiteral("C");
    QString operacao;

    void concluirAssistente(NotaEntrada& nota) override
    {
        chamadas << QStringLiteral("concluir");
        Muda_Pagina(nota, PaginaCabecalho);
    }
    QString sugestaoConsumo(const NotaEntrada&) override { return consumo; }
    QString codigoOperacao(const NotaEntrada&) override { return operacao; }
    bool validaDestinatario = true;
    bool validarDestinatario(NotaEntrada&) override { return chamadas << QStringLiteral("itens"), validaDestinatario; }
    bool gravarItem(NotaEntrada&) override { return chamadas << QStringLiteral("gravarItem"), true; }
    bool validarItens(NotaEntrada&) override { return chamadas << QStringLiteral("validarItens"), true; }
    bool gravarNF(NotaEntrada&) override { return chamadas << QStringLiteral("gravarNF"), true; }
    QString gerenciadorNF(NotaEntrada&) override { return chamadas << QStringLiteral("gerenciador"), QString(); }
    bool cancelarNF(NotaEntrada&, qint64 chave) override
    {
        return chamadas << QStringLiteral("cancelar %1").arg(chave), true;
    }
    bool editarClonarNF(NotaEntrada& nota, const QString& modo, qint64 chave) override
    {
        nota.cab.modoEdicao = modo == QLatin1String("EDITAR") ? QStringLiteral("ALTERANDO") : QStringLiteral("CLONANDO");
        return chamadas << modo + QStringLiteral(" %1").arg(chave), true;
    }
    PassosEmissaoNF* passos = nullptr;
    PassosEmissaoNF& passosEmissao() override { return *passos; }
};

// The demo base with what the entry form reads: the NF series, CFOPs of every scope, products with
// defaults and the non-contributor equivalents.
class BaseEntradaNF : public BancoTeste {
protected:
    void SetUp() override;
    // The rows and settings above, on the database connected now.
    void prepararDadosEntrada();
    ItemNF item(const char* codigo, const char* cfop, const char* qtde, const char* unitario) const;
    ServicosGravados servicos;
};

} // namespace pellurix::nfe
