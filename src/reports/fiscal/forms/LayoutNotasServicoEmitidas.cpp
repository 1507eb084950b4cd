/*
 * Registers the printed listing of service notes, in landscape, with the company line as its only
 * label. The columns are tied to the report rows by field name, so the screen that fills those
 * rows has to use the same names. Only the status column carries a colour rule, which is worked
 * out row by row while the listing is built from the data.
 */
#include "reports/fiscal/forms/TelaNotasServicoEmitidas.h"

#include "reports/fiscal/forms/ApoioTelasNotas.h"
#include "reports/frame/forms/ModeloListagem.h"

namespace pellurix::relatorios {

void registrarLayoutNotasServicoEmitidas()
{
    Registra_Layout(QStringLiteral("Giro_de_venda_nfse_emitidas"), [](const DadosLayout& d) {
        ModeloListagem m;
        // Fixed, with no label looked up, since this layout serves a single kind of document.
        m.titulo = QStringLiteral("NFS-e Emitidas");
        m.rotulos = { QStringLiteral("Titulo_Empresa") };
        m.paisagem = true;
        const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignVCenter;
        // Built apart from the list below because its colour function has to be set before it is
        // copied into the columns.
        ColunaListagem status = colunaDoCampo(QStringLiteral("Status"), 15, QStringLiteral("STATUS"), centro);
        // Compares the row's text with the authorised constant; whatever else is there prints in
        // red, so a new status would come out as cancelled until it is handled here.
        status.cor = [](const LinhasRelatorio& l, int linha) {
            return l.texto(linha, QStringLiteral("STATUS")) == kStatusAutorizada ? kVerdeNotaAutorizada
                                                                                 : kVermelhoNotaCancelada;
        };
        // Headings on two lines, the upper word over the lower.
        m.colunas = { colunaDoCampo(QStringLiteral("Num.\nRPS"), 14, QStringLiteral("NR_RPS"), centro),
            colunaDoCampo(QStringLiteral("Num.\nNF"), 14, QStringLiteral("NF"), centro),
            colunaDoCampo(QStringLiteral("Dt.\nEmissão"), 17, QStringLiteral("DTEMISSAO")),
            colunaDoCampo(QStringLiteral("Dt.\nRPS"), 17, QStringLiteral("DATA_RPS")),
            colunaDoCampo(QStringLiteral("Dt.\nCompet."), 17, QStringLiteral("DATA_COMPETENCIA")),
            colunaDoCampo(QStringLiteral("Cod.\nVend."), 15, QStringLiteral("COD_VEND"), centro),
            colunaDoCampo(QStringLiteral("Cliente"), 45, QStringLiteral("NOME_CLIENTE")), status,
            colunaDinheiro(QStringLiteral("Vr.\nServiços"), 19, QStringLiteral("VR_SERV"), true),
            colunaDinheiro(QStringLiteral("%\nAliq."), 11, QStringLiteral("VR_ALIQ"), false),
            colunaDinheiro(QStringLiteral("Vr.\nISSQN"), 17, QStringLiteral("VR_ISS"), true),
            colunaDinheiro(QStringLiteral("Vr.\nDescon."), 17, QStringLiteral("VR_DESCONTOS"), true),
            colunaDinheiro(QStringLiteral("Vr.\nRetenç."), 17, QStringLiteral("VR_RET"), true),
            colunaDinheiro(QStringLiteral("ISSQN\nRetido"), 20, QStringLiteral("VR_ISS_RET"), true),
            colunaDinheiro(QStringLiteral("Vr.tot.NF"), 19, QStringLiteral("VR_TOT_NF"), true) };
        return Monta_Listagem(m, d);
    });
}

} // namespace pellurix::relatorios
