/*
 * Registers the printed listing shared by the NFe and NFCe screens, under the key that
 * TelaNotasEmitidas passes to listaLayouts. The registered function builds the model from the data
 * the screen hands over at each output, so the title can differ per screen.
 */
#include "reports/fiscal/forms/TelaNotasEmitidas.h"

#include "reports/frame/forms/ModeloListagem.h"

namespace pellurix::relatorios {

void registrarLayoutNotasEmitidas()
{
    Registra_Layout(QStringLiteral("Giro_de_venda_nf_emitidas"), [](const DadosLayout& d) {
        ModeloListagem m;
        // The screen sends "NFe Emitidas" or "NFCe Emitidas" in this label; the fixed title serves
        // when it comes empty.
        m.titulo = d.rotulo(QStringLiteral("ppLabel21")).isEmpty() ? QStringLiteral("NF Emitidas")
                                                                    : d.rotulo(QStringLiteral("ppLabel21"));
        m.rotulos = { QStringLiteral("Titulo_Empresa") };
        m.paisagem = true;
        const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignVCenter;
        // The field names must match the columns linhasDasNotas fills; that row also carries PIS,
        // COFINS and the client's document, which are not printed.
        m.colunas = { colunaDoCampo(QStringLiteral("Série/Nr.NF"), 20, QStringLiteral("SERIE_NF"), centro),
            colunaDoCampo(QStringLiteral("Emissão"), 17, QStringLiteral("DTEMISSAO")),
            colunaDoCampo(QStringLiteral("Cliente"), 40, QStringLiteral("NOME_CLIENTE")),
            colunaDoCampo(QStringLiteral("Tipo"), 10, QStringLiteral("TIPO"), centro),
            colunaDoCampo(QStringLiteral("CFOP"), 10, QStringLiteral("CFOP"), centro),
            colunaDoCampo(QStringLiteral("Status"), 16, QStringLiteral("STATUS"), centro),
            colunaDinheiro(QStringLiteral("Frete"), 17, QStringLiteral("FRETE"), true),
            colunaDinheiro(QStringLiteral("Desc."), 17, QStringLiteral("DESCONTO"), true),
            colunaDinheiro(QStringLiteral("Icms ST"), 17, QStringLiteral("ICMS_SUBST"), true),
            colunaDinheiro(QStringLiteral("Vr.tot.NF"), 20, QStringLiteral("VR_TOT_NF"), true),
            colunaDinheiro(QStringLiteral("ICMS"), 17, QStringLiteral("ICMS"), true),
            colunaDoCampo(QStringLiteral("Chave NFe"), 70, QStringLiteral("CHAVE_NF")) };
        return Monta_Listagem(m, d);
    });
}

} // namespace pellurix::relatorios
