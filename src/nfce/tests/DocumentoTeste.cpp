/*
 * Builds the fixture for NFC-e tests: a database, a pinned clock, company settings and one
 * recorded sample order. The order is saved last, once the settings are in place, and its key is
 * kept in pedido for the tests to use. A fatal failure at a checked step ends the setup early,
 * before pedido is assigned.
 */
#include "DocumentoTeste.h"

#include "dfe/core/tests/CertificadosTeste.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/config/Configuracao.h"
#include "shared/sistema/VariaveisGlobais.h"

namespace pellurix::teste {

void NFCeTeste::config(const char* chave, const QString& conteudo, const char* filial)
{
    // On failure ASSERT_TRUE returns from this helper alone, so a caller must test
    // HasFatalFailure() to stop too.
    ASSERT_TRUE(
        ConfigGrava_Filial(QString::fromUtf8(chave), conteudo, QStringLiteral("N"), QString::fromLatin1(filial)));
}

void NFCeTeste::SetUp()
{
    BancoTeste::SetUp();
    if (HasFatalFailure())
        return;
    // Has to precede the plataforma::hoje() call below, so the sample sale gets 10 March 2026
    // whatever day the tests run.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(14, 30, 5)));
    versaoPrograma().sVersaoSistema = QStringLiteral("2026.001.001");
    prepararBancoVenda();
    const struct {
        const char* chave;
        const char* valor;
    } kEmpresa[] = { { "EMPRESA-CGC", dfe::teste::CertificadosTeste::kCnpj },
        { "EMPRESA-INSC_ESTADUAL", "110.042.490.114" }, { "EMPRESA-NOME", "PAPELARIA TESTE LTDA" },
        { "EMPRESA-NOME_FANTASIA", "PAPELARIA TESTE" }, { "EMPRESA-TELEFONE1", "(11) 3333-4444" },
        { "EMPRESA-CEP", "01001-000" }, { "EMPRESA-ENDERECO", "RUA DAS FLORES" }, { "EMPRESA-NUMERO", "100" },
        { "EMPRESA-COMPLEMENTO", "" }, { "EMPRESA-BAIRRO", "CENTRO" }, { "EMPRESA-CIDADE-CODIGO", "3550308" },
        { "Empresa-Cidade-Codigo", "3550308" }, { "EMPRESA-CIDADE", "SAO PAULO" }, { "EMPRESA-UF", "SP" },
        { "Nota_Fiscal_Eletronica_CRT", "1" }, { "NOTA_FISCAL_CONSUMIDOR_SERIENF", "1" },
        { "NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE", "2" },
        { "NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E", "0" }, { "GERAL-ALIQ_APROX_TRIB_FEDERAIS", "13,45" },
        { "GERAL-ALIQ_APROX_TRIB_ESTADUAIS", "17" }, { "GERAL-ALIQ_APROX_TRIB_MUNICIPAIS", "0" },
        { "Imp_Fiscal-Rodape_1", "" }, { "Imp_Fiscal-Rodape_2", "" } };
    for (const auto& e : kEmpresa) {
        // No branch is passed, so the default declared in the header applies.
        config(e.chave, QString::fromUtf8(e.valor));
        if (HasFatalFailure())
            return;
    }
    const ResultadoGravacaoPedido r = GravarPed(vendaExemplo(plataforma::hoje()));
    // Returns before r.chave is read if the order was not saved.
    ASSERT_TRUE(r.gravado());
    pedido = r.chave;
}

} // namespace pellurix::teste
