#include "shared/impressao/ui/DocumentosCredito.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/impressao/CodigoBarras.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/impressao/NotaPromissoria.h"
#include "shared/impressao/ui/ExportaRelatorio.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>

namespace pellurix {

namespace {

// The TypeWriter hint makes Qt prefer a fixed-pitch substitute where Courier New is not installed;
// the dotted labels such as "CNPJ/CPF.:" line up only in a fixed pitch.
QFont courier(int pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Courier New"), pontos, negrito ? QFont::Bold : QFont::Normal);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

QFont tahoma(int pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Tahoma"), pontos, negrito ? QFont::Bold : QFont::Normal);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont arial(int pontos)
{
    QFont f(QStringLiteral("Arial"), pontos);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

constexpr Qt::Alignment kTopo = Qt::AlignLeft | Qt::AlignTop;

// Goes through text because the document hands out its fields as strings. Text that does not
// convert gives 0, which the code below takes as "no sale key".
int chaveVenda(const TIDDocVenda& documento)
{
    QString chave;
    Campo_Documento_Venda(documento, QStringLiteral("CHAVE_TABELA"), chave);
    return Somente_Numeros_Zeros(chave, 0).toInt();
}

QString textoDocumento(const TIDDocVenda& documento)
{
    return Texto_IDDocVenda(documento);
}

// A missing or unreadable picture gives a null QImage; the layouts test for it and leave the space
// blank, so the document still comes out.
QImage imagemDados(const QString& arquivo)
{
    const QString caminho = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Dados\\") + arquivo);
    return QFileInfo::exists(caminho) ? QImage(caminho) : QImage();
}

// The file name of an exported note or booklet: the prefix and the document, or the duplicate number.
QString nomeArquivo(const QString& prefixo, const TIDDocVenda& documento, const QString& numeroDuplicata)
{
    // Without a sale key the duplicate number stands alone, without the prefix. Slashes become
    // hyphens because they would otherwise split the name into folders.
    const QString base = chaveVenda(documento) != 0 ? prefixo + textoDocumento(documento) : aparar(numeroDuplicata);
    return Nome_Arquivo_Seguro(Troca_Barras_Por_Hifen(base));
}

// Null object for the output: a print through it reports false, a preview does nothing.
class SaidaNenhuma : public SaidaRelatorioGrafico {
public:
    void visualizar(const RelatorioBandas&) override { }
    bool imprimir(const RelatorioBandas&) override { return false; }
};

// Never holds a null pointer: it starts with SaidaNenhuma and definirSaidaRelatorioGrafico puts
// one back when given null, so its users dereference it unchecked.
std::unique_ptr<SaidaRelatorioGrafico>& saidaAtual()
{
    static std::unique_ptr<SaidaRelatorioGrafico> saida = std::make_unique<SaidaNenhuma>();
    return saida;
}

RelatorioBandas paginaA4(const QString& titulo)
{
    RelatorioBandas r;
    r.titulo = titulo;
    // Four margins packed in a rectangle, not a position and size. On a 210 mm page, 9.05 + 3.65
    // leave 197.3, exactly where the note's outer box ends (0.5 + 196.8).
    r.margens = QRectF(9.05, 6.35, 3.65, 6.35);
    return r;
}

// Does the sale have an instalment of a plan of that nature (the note's and booklet's precondition)?
bool temPlanoDaNatureza(const QString& natureza, int chave, const QString& numeroDuplic)
{
    QString sql = QStringLiteral(
        "select r.ordem, r.numero_duplic, r.valor, r.data_vencimento from dup_rec r, ven_plano v, planos_pg p "
        "where p.natureza = ? and v.CHAVE_TABELA = r.CHAVE_TABELA_VENDA and p.codigo_plano = v.codigo_plano ");
    // Values are bound by position, so each optional filter must add its "?" and its value
    // together and in the same order.
    QVariantList valores { natureza };
    if (chave != 0) {
        sql += QStringLiteral(" and r.CHAVE_TABELA_VENDA = ? ");
        valores << chave;
    }
    if (!aparar(numeroDuplic).isEmpty()) {
        sql += QStringLiteral(" and r.NUMERO_DUPLIC = ? ");
        valores << numeroDuplic;
    }
    QSqlQuery consulta = Executa_Select(sql, valores);
    // One matching row is enough, so the rows are not counted.
    return consulta.next();
}

} // namespace

QList<NotaPromissoriaVenda> Carrega_Notas_Promissorias(const TIDDocVenda& documento, const QString& numeroDuplicata)
{
    QList<NotaPromissoriaVenda> notas;
    const int chave = chaveVenda(documento);
    // The type of document is told by its number: "NP" anywhere in it marks a promissory note.
    // Each address part goes through coalesce because joining a null with || would make the whole
    // address null.
    QString sql = QStringLiteral(
        "select a.ordem, a.numero_duplic, a.valor, a.data_vencimento, c.nome, c.cgc_cpf, "
        "coalesce(c.endereco, '') || ', ' || coalesce(c.bairro, '') || ', ' || coalesce(c.cidade, '') || ' - ' "
        "|| coalesce(c.estado, '') as endereco_comp "
        "from dup_rec a, clientes c where c.codigo_cliente = a.codigo_cliente "
        "and a.numero_duplic LIKE '%NP%' and a.CHAVE_TABELA_VENDA = ?");
    QVariantList valores { chave };
    if (!aparar(numeroDuplicata).isEmpty()) {
        sql += QStringLiteral(" and a.NUMERO_DUPLIC = ?");
        valores << numeroDuplicata;
    }
    // Must be added last, after the optional filter, or the SQL would be invalid. It also fixes
    // the order in which the notes are printed.
    sql += QStringLiteral(" order by a.ordem");
    QSqlQuery consulta = Executa_Select(sql, valores);
    // Fields are read by position, so a change in the select list above must be repeated in these
    // indexes.
    while (consulta.next()) {
        NotaPromissoriaVenda n;
        n.ordem = consulta.value(0).toInt();
        n.numeroDuplic = consulta.value(1).toString();
        n.valor = decimalDoCampo(consulta, 2);
        n.vencimento = consulta.value(3).toDate();
        n.valorFormatado = Valor_Protegido_Asteriscos(n.valor);
        n.linhas = Texto_Nota_Promissoria(n.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
            consulta.value(4).toString(), consulta.value(5).toString(), consulta.value(6).toString(), n.valor);
        notas.append(n);
    }
    // The user is told here, so a caller that gets an empty list only has to stop and must not
    // show a second message.
    if (notas.isEmpty())
        ExibeMsg(QStringLiteral("Nenhuma nota promissória foi encontrado.|Nr. Documento: ") + textoDocumento(documento),
            QStringLiteral("ERRO NOTA PROMISSÓRIA"), MsgErro);
    return notas;
}

QList<ParcelaCarne> Carrega_Carne(const TIDDocVenda& documento, const QString& numeroDuplicata)
{
    QList<ParcelaCarne> parcelas;
    const int chave = chaveVenda(documento);
    // Without a sale key there is nothing to look for, so the query is skipped and the same error
    // is given as for an empty result.
    if (chave == 0) {
        ExibeMsg(QStringLiteral("Nenhum carnê foi encontrado.|Nr. Documento: ") + textoDocumento(documento),
            QStringLiteral("ERRO CARNÊ"), MsgErro);
        return parcelas;
    }
    // Booklet instalments carry "CN" in their number, as the notes carry "NP". The address parts
    // stay in separate columns because the stub prints them on separate lines.
    QString sql = QStringLiteral(
        "select d.ordem, d.numero_duplic, d.parcela, d.data_emissao, d.data_vencimento, d.valor, c.nome, c.cgc_cpf, "
        "c.endereco, c.bairro, c.cidade, c.estado, c.cep from dup_rec d, clientes c "
        "where c.codigo_cliente = d.codigo_cliente and d.numero_duplic LIKE '%CN%' and d.CHAVE_TABELA_VENDA = ?");
    QVariantList valores { chave };
    if (!aparar(numeroDuplicata).isEmpty()) {
        sql += QStringLiteral(" and d.NUMERO_DUPLIC = ?");
        valores << numeroDuplicata;
    }
    sql += QStringLiteral(" order by d.ordem");
    QSqlQuery consulta = Executa_Select(sql, valores);
    // The indexes follow the select list, 0 (ordem) to 12 (cep).
    while (consulta.next()) {
        ParcelaCarne p;
        p.ordem = consulta.value(0).toInt();
        p.numeroDuplic = consulta.value(1).toString();
        p.parcela = consulta.value(2).toString();
        p.emissao = consulta.value(3).toDate();
        p.vencimento = consulta.value(4).toDate();
        p.valor = decimalDoCampo(consulta, 5);
        p.nome = consulta.value(6).toString();
        p.cgcCpf = consulta.value(7).toString();
        p.endereco = consulta.value(8).toString();
        p.bairro = consulta.value(9).toString();
        p.cidade = consulta.value(10).toString();
        p.estado = consulta.value(11).toString();
        p.cep = consulta.value(12).toString();
        // The order matters: the daily interest comes from the value, and both the instalment text
        // and the barcode are then built from that interest.
        p.jurosDia = Juros_Dia_Carne(p.valor);
        p.prestacaoExtenso = Texto_Prestacao_Carne(p.valor, Juros_Atraso_Carne(p.jurosDia, p.vencimento));
        p.codigoBarras = Codigo_Barras_Carne(p.ordem, p.vencimento, p.valor, p.jurosDia);
        parcelas.append(p);
    }
    if (parcelas.isEmpty())
        ExibeMsg(QStringLiteral("Nenhum carnê foi encontrado.|Nr. Documento: ") + textoDocumento(documento),
            QStringLiteral("ERRO CARNÊ"), MsgErro);
    return parcelas;
}

RelatorioBandas Relatorio_Notas_Promissorias(
    const QList<NotaPromissoriaVenda>& notas, const QString& localData, const QImage& brasao)
{
    RelatorioBandas r = paginaA4(QStringLiteral("Nota Promissória"));
    r.linhas = static_cast<int>(notas.size());
    // Captures copies, because the function is called while the report is rendered, possibly after
    // the caller's list is gone. The index is not checked, so linhas must stay equal to the size
    // of the list.
    r.detalhe = [notas, localData, brasao](int i) {
        const NotaPromissoriaVenda& n = notas[i];
        const QFont texto = courier(10);
        const QFont negrito = courier(10, true);
        const QFont destaque = courier(12, true);
        Banda b;
        // Three notes fit on an A4 page: 3 x 94.5 = 283.5, against 297 less two margins of 6.35 =
        // 284.3. A slightly taller band would leave only two.
        b.altura = 94.5;
        b.retangulo(QRectF(0.5, 0.5, 196.8, 89.2));
        // The crest ends at 1.6 + 16.9 = 18.5, which is why the text column starts at 18.8, with
        // or without a picture.
        if (!brasao.isNull())
            b.imagem(QRectF(1.6, 7.1, 16.9, 16.9), brasao);
        b.texto(QRectF(4.2, 4.5, 190.0, 7), QStringLiteral("Nota Promissória"), tahoma(14, true),
            Qt::AlignHCenter | Qt::AlignTop);
        b.texto(QRectF(127.8, 5.8, 66.1, 5), localData, texto, Qt::AlignRight | Qt::AlignTop);
        b.texto(QRectF(18.8, 14.0, 6, 6), QStringLiteral("Nº"), destaque, kTopo);
        b.texto(QRectF(24.6, 14.0, 56, 6), n.numeroDuplic, destaque, kTopo);
        b.texto(QRectF(81.8, 14.0, 29, 6), QStringLiteral("Vencimento"), destaque, kTopo);
        b.texto(QRectF(110.9, 14.0, 39, 6), n.vencimento.toString(QStringLiteral("dd/MM/yyyy")), destaque, kTopo);
        b.texto(QRectF(150.8, 14.0, 6, 6), QStringLiteral("R$"), destaque, kTopo);
        b.texto(QRectF(156.1, 14.0, 40, 6), n.valorFormatado, destaque, kTopo);
        const qreal larguraLinha = 196.8 - 18.8;
        // Draws a prepared line by its number counted from 1, in a box that runs from x to the
        // right edge at 196.8. value() gives an empty string when there are fewer lines, where []
        // would be out of range.
        const auto linha = [&](int numero, qreal x, qreal y, const QFont& fonte) {
            b.texto(QRectF(x, y, 196.8 - x, 4.6), n.linhas.value(numero - 1), fonte, kTopo);
        };
        linha(1, 18.8, 22.2, texto);
        linha(2, 18.8, 27.3, texto);
        linha(3, 18.8, 32.3, texto);
        b.texto(QRectF(18.8, 37.0, 63.5, 4.6), QStringLiteral("ou à sua ordem, a quantia de:"), texto, kTopo);
        // Continues on the same height where the fixed phrase's box ends: 18.8 + 63.5 = 82.3.
        linha(4, 82.3, 37.0, negrito);
        linha(5, 18.8, 41.8, negrito);
        b.texto(QRectF(18.8, 46.6, 113.8, 4.6), n.linhas.value(5), negrito, kTopo);
        b.texto(QRectF(132.6, 46.6, 64.2, 4.6), QStringLiteral("em moeda corrente deste país."), texto, kTopo);
        linha(7, 18.8, 51.3, texto);
        linha(8, 18.8, 56.1, texto);
        linha(9, 18.8, 60.9, texto);
        linha(10, 18.8, 65.6, texto);
        b.texto(QRectF(18.8, 70.4, 35, 4.6), QStringLiteral("Nome cônjugue: "), texto, kTopo);
        // Blank rule for handwriting, ending at 18.8 + 178 - 2 = 194.8, just inside the box.
        b.linha(52.0, 74.4, 18.8 + larguraLinha - 2, 74.4);
        b.texto(QRectF(18.8, 75.1, 35, 4.6), QStringLiteral("CPF cônjugue.: "), texto, kTopo);
        b.linha(52.0, 79.1, 110.0, 79.1);
        b.linha(18.5, 85.0, 95.0, 85.0);
        b.linha(110.3, 85.0, 192.0, 85.0);
        b.texto(QRectF(18.5, 85.5, 76, 3), QStringLiteral("Assinatura cônjugue"), arial(7),
            Qt::AlignHCenter | Qt::AlignTop);
        b.texto(QRectF(110.3, 85.5, 82, 3), QStringLiteral("Assinatura"), arial(7), Qt::AlignHCenter | Qt::AlignTop);
        // Cutting line between notes: it lies below the box, whose bottom is at 0.5 + 89.2 = 89.7,
        // and still within the band's height.
        b.linha(0, 92.4, 196.8, 92.4, 0.1);
        b.texto(QRectF(186.1, 92.6, 10, 2.5), QStringLiteral("Destacar"), arial(5), Qt::AlignRight | Qt::AlignTop);
        return b;
    };
    return r;
}

RelatorioBandas Relatorio_Carne(const QList<ParcelaCarne>& parcelas, const QString& empresa, const QImage& logo)
{
    RelatorioBandas r = paginaA4(QStringLiteral("Carnê"));
    r.linhas = static_cast<int>(parcelas.size());
    // Copies are captured for the same reason as in the note's layout, and the index is again
    // unchecked against the list.
    r.detalhe = [parcelas, empresa, logo](int i) {
        const ParcelaCarne& p = parcelas[i];
        const QString mascara = QStringLiteral(",0.00");
        const QFont rotulo = tahoma(9);
        const QFont valor = courier(9, true);
        Banda b;
        // Four bands fit in the 284.3 mm that the A4 margins leave: 4 x 68.8 = 275.2.
        b.altura = 68.8;
        // The left box is the stub and the right one the customer's sheet. They end at 96.5 and
        // start at 100.0, and the thin line at 98.2 marks the cut between them.
        b.retangulo(QRectF(0.5, 0.5, 96.0, 66.0));
        b.retangulo(QRectF(100.0, 0.5, 96.8, 66.0));
        b.linha(98.2, 0.5, 98.2, 66.5, 0.1);
        b.linha(0.5, 7.0, 96.5, 7.0, 0.1);
        b.linha(0.5, 13.0, 96.5, 13.0, 0.1);
        b.linha(0.5, 37.0, 96.5, 37.0, 0.1);
        // Six titles but only five values below: "A pagar" is left blank on the stub and on the
        // sheet, so the value loops stop at 5.
        const QStringList titulosCanhoto { QStringLiteral("Código"), QStringLiteral("Parc."), QStringLiteral("Vcto"),
            QStringLiteral("Valor"), QStringLiteral("Juros/dia"), QStringLiteral("A pagar") };
        const qreal xCanhoto[] = { 1.9, 19.6, 33.9, 46.8, 64.3, 79.9 };
        for (int c = 0; c < 6; ++c)
            b.texto(QRectF(xCanhoto[c], 1.9, 17, 4.5), titulosCanhoto[c], rotulo, kTopo);
        const QStringList valoresCanhoto { p.numeroDuplic, p.parcela, p.vencimento.toString(QStringLiteral("dd/MM/yy")),
            formatarComMascara(p.valor, mascara), formatarComMascara(p.jurosDia, mascara) };
        // Separate positions from the titles'. The first box is 18 wide, to end exactly where the
        // next begins (1.6 + 18 = 19.6); with 17 the others stay clear of their neighbours.
        const qreal xValores[] = { 1.6, 19.6, 29.6, 46.8, 64.3 };
        for (int c = 0; c < 5; ++c)
            b.texto(QRectF(xValores[c], 7.7, c == 0 ? 18 : 17, 4.5), valoresCanhoto[c], valor, kTopo);
        const QStringList rotulosCliente { QStringLiteral("Cliente..:"), QStringLiteral("CNPJ/CPF.:"),
            QStringLiteral("Endereço.:"), QStringLiteral("Bairro...:"), QStringLiteral("Cidade...:") };
        const QStringList dadosCliente { p.nome, p.cgcCpf, p.endereco, p.bairro + QStringLiteral("  Cep: ") + p.cep,
            p.cidade };
        const qreal yCliente[] = { 14.0, 18.5, 22.8, 27.3, 31.8 };
        // Labels, data and heights are parallel lists of five; a new line needs an entry in each
        // of them and a larger limit here.
        for (int c = 0; c < 5; ++c) {
            b.texto(QRectF(1.6, yCliente[c], 20, 4.5), rotulosCliente[c], courier(8), kTopo);
            b.texto(QRectF(21.2, yCliente[c], 75, 4.5), dadosCliente[c], valor, kTopo);
        }
        b.texto(QRectF(1.6, 37.3, 94.2, 6), empresa, tahoma(12, true), kTopo);

        if (!logo.isNull())
            b.imagem(QRectF(100.8, 1.3, 94.7, 16.5), logo);
        b.texto(QRectF(101.3, 19.1, 30, 4.5), QStringLiteral("Cliente"), rotulo, kTopo);
        b.texto(QRectF(101.3, 23.8, 94, 4.5), p.nome, courier(10, true), kTopo);
        b.linha(100.0, 29.0, 196.8, 29.0, 0.1);
        const QStringList titulosFolha { QStringLiteral("Emissão"), QStringLiteral("Parc."),
            QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Juros/dia"),
            QStringLiteral("A pagar") };
        const qreal xFolha[] = { 101.1, 116.7, 127.0, 145.0, 164.6, 180.4 };
        for (int c = 0; c < 6; ++c)
            b.texto(QRectF(xFolha[c], 29.6, 18, 4.5), titulosFolha[c], rotulo, kTopo);
        // On the sheet a negative daily interest is printed as its absolute value in parentheses,
        // so -0.50 shows no minus sign; the stub above passes the signed value to the mask.
        const QStringList valoresFolha { p.emissao.toString(QStringLiteral("dd/MM/yy")), p.parcela,
            p.vencimento.toString(QStringLiteral("dd/MM/yy")), formatarComMascara(p.valor, mascara),
            p.jurosDia.negativo()
                ? QStringLiteral("(") + formatarComMascara(p.jurosDia.abs(), mascara) + QStringLiteral(")")
                : formatarComMascara(p.jurosDia, mascara) };
        const qreal xValoresFolha[] = { 100.8, 116.7, 127.0, 144.7, 164.3 };
        for (int c = 0; c < 5; ++c)
            b.texto(QRectF(xValoresFolha[c], 34.9, 18, 4.5), valoresFolha[c], valor, kTopo);
        b.linha(100.0, 41.0, 196.8, 41.0, 0.1);
        b.texto(QRectF(101.1, 42.1, 94, 5), QStringLiteral("Vlr. Prestação  =  (Prestação + Autenticação)"),
            tahoma(10, true), kTopo);
        b.texto(QRectF(101.1, 47.1, 94, 5), p.prestacaoExtenso, courier(10, true), kTopo);
        // The bars come as start and width counted in modules, and modulo turns them into page
        // units.
        const BarrasCodigo barras = Barras_ITF(p.codigoBarras);
        constexpr qreal modulo = 0.2;
        // Centres the code in the 93.9 wide area: 400 modules take 80, leaving 6.95 on each side,
        // so it starts at 108.05. From 470 modules on it is wider than the area, and max keeps the
        // start at 101.1 instead of letting it slide left into the stub.
        const qreal x0 = 101.1 + std::max(0.0, (93.9 - barras.modulos * modulo) / 2);
        // Only the dark bars are drawn; the spaces between them are the paper itself.
        for (const auto& [inicio, largura] : barras.barras)
            b.preenchido(QRectF(x0 + inicio * modulo, 52.1, largura * modulo, 10.6));
        b.texto(QRectF(101.1, 62.9, 93.9, 3.5), p.codigoBarras, courier(8), Qt::AlignHCenter | Qt::AlignTop);
        return b;
    };
    return r;
}

void definirSaidaRelatorioGrafico(std::unique_ptr<SaidaRelatorioGrafico> saida)
{
    // Null takes the installed output away and restores the one that does nothing. The former
    // output is destroyed here, so references to it must not be kept.
    saidaAtual() = saida ? std::move(saida) : std::make_unique<SaidaNenhuma>();
}

// The printer is what remains when the mode is neither "TELA" nor an export format, so an unknown
// mode counts as printing. It must keep giving the same answer as the branches of
// Saida_Documento_Grafico.
bool Saida_Vai_Para_Impressora(const QString& modoSaida)
{
    const QString modo = maiusculas(aparar(modoSaida));
    return modo != QLatin1String("TELA") && !Formato_Exportacao(modo);
}

// arquivoGerado may be null and is written only after a successful export; a preview, a print or a
// failure leaves it as the caller set it.
bool Saida_Documento_Grafico(
    const RelatorioBandas& relatorio, const QString& modoSaida, const QString& nomeArquivo, QString* arquivoGerado)
{
    const QString modo = maiusculas(aparar(modoSaida));
    if (modo == QLatin1String("TELA")) {
        saidaAtual()->visualizar(relatorio);
        // The preview returns nothing, so true means that it was asked for.
        return true;
    }
    const std::optional<FormatoExportacao> formato = Formato_Exportacao(modo);
    if (!formato)
        return saidaAtual()->imprimir(relatorio);
    const QString pasta = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Enviados\\"));
    plataforma::criarPastas(pasta);
    // The result is ignored on purpose of flow: remove also returns false when there is no such
    // picture, which must not stop the export.
    if (*formato == FormatoExportacao::JPG)
        QFile::remove(pasta + QStringLiteral("/IMG0001.JPG"));
    // The name is made safe here too, since other callers may pass a raw one. The extension is
    // added afterwards, so the cleaning cannot touch it.
    const QString arquivo = pasta + QLatin1Char('/') + Nome_Arquivo_Seguro(nomeArquivo) + Extensao_Exportacao(*formato);
    if (!Exporta_Relatorio(relatorio, *formato, arquivo)) {
        ExibeMsg(
            QStringLiteral("Não foi possível gravar o arquivo ") + arquivo, QStringLiteral("ERRO IMPRESSÃO"), MsgErro);
        return false;
    }
    if (arquivoGerado)
        *arquivoGerado = arquivo;
    return true;
}

bool Emite_Notas_Promissorias(
    const TIDDocVenda& documento, const QString& numeroDuplicata, const QString& modoSaida, QString* arquivoGerado)
{
    const QList<NotaPromissoriaVenda> notas = Carrega_Notas_Promissorias(documento, numeroDuplicata);
    // Carrega_Notas_Promissorias has already shown the error.
    if (notas.isEmpty())
        return false;
    // The locale is fixed so that the month is written in Portuguese whatever the system language,
    // and the quoted 'de' keeps its "d" from being read as a day field.
    const QString localData = Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-Cidade")) + QStringLiteral(", ")
        + QLocale(QLocale::Portuguese, QLocale::Brazil)
              .toString(plataforma::hoje(), QStringLiteral("dd 'de' MMMM 'de' yyyy"));
    const RelatorioBandas relatorio
        = Relatorio_Notas_Promissorias(notas, localData, imagemDados(QStringLiteral("BrasaoNP.bmp")));
    return Saida_Documento_Grafico(
        relatorio, modoSaida, nomeArquivo(QStringLiteral("NP_"), documento, numeroDuplicata), arquivoGerado);
}

bool Emite_Carne(
    const TIDDocVenda& documento, const QString& numeroDuplicata, const QString& modoSaida, QString* arquivoGerado)
{
    // Same path as the notes, with the booklet's own loader, layout, logo and "CN_" prefix; an
    // empty list was already reported.
    const QList<ParcelaCarne> parcelas = Carrega_Carne(documento, numeroDuplicata);
    if (parcelas.isEmpty())
        return false;
    const RelatorioBandas relatorio
        = Relatorio_Carne(parcelas, Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-Nome_fantasia")),
            imagemDados(QStringLiteral("LogoCarne.bmp")));
    return Saida_Documento_Grafico(
        relatorio, modoSaida, nomeArquivo(QStringLiteral("CN_"), documento, numeroDuplicata), arquivoGerado);
}

namespace {
// Common path of both documents, with carne choosing between them. It returns true on each branch,
// even when the plan is lacking or the action unknown, so the result does not tell whether
// something was printed.
bool imprimeDocumentoCredito(const TIDDocVenda& documento, const QString& numeroDuplic, const QString& acao, bool carne)
{
    const int chave = chaveVenda(documento);
    // Checked before the action is looked at, so sending by e-mail needs the plan as well.
    if (!temPlanoDaNatureza(carne ? QStringLiteral("CARNE") : QStringLiteral("PROMISSORIA"), chave, numeroDuplic)) {
        ExibeMsg(carne
                ? QStringLiteral("Não será possível gerar o CARNÊ pois nesta venda não foi especificado a forma de "
                                 "pagamento que tenha esta NATUREZA.")
                : QStringLiteral("Não será possível gerar a NOTA PROMISSÓRIA pois nesta venda não foi especificado a "
                                 "forma de pagamento que tenha esta NATUREZA."),
            QStringLiteral("Assistente de Impressão"), MsgInformacao);
        return true;
    }
    const QString a = maiusculas(aparar(acao));
    if (a == QLatin1String("ENVIAR")) {
        // With a sale key the message is identified by the order number; without one, only the
        // duplicate number is there to name it.
        if (chave != 0)
            Envia_Email_Documento_Venda(documento, documento.NR_PED_ORC_OS,
                carne ? QStringLiteral("Carne Pedido:") : QStringLiteral("NP Pedido:"));
        else
            Envia_Email_Documento_Venda(
                documento, numeroDuplic, carne ? QStringLiteral("Carne:") : QStringLiteral("Nota promissória:"));
        return true;
    }
    // Any other action ends quietly, without a message.
    if (a != QLatin1String("IMPRIMIR") && a != QLatin1String("VISUALIZAR"))
        return true;
    // The emitters expect an output mode, not an action, so "VISUALIZAR" has to become "TELA".
    const QString modo = a == QLatin1String("IMPRIMIR") ? QStringLiteral("IMPRIMIR") : QStringLiteral("TELA");
    if (carne)
        Emite_Carne(documento, numeroDuplic, modo);
    else
        Emite_Notas_Promissorias(documento, numeroDuplic, modo);
    return true;
}
} // namespace

bool Imprime_NotaPromissoria(const TIDDocVenda& documento, const QString& sNumeroDuplic, const QString& sAcao)
{
    return imprimeDocumentoCredito(documento, sNumeroDuplic, sAcao, false);
}

bool Imprime_Carne_Venda(const TIDDocVenda& documento, const QString& sNumeroDuplic, const QString& sAcao)
{
    return imprimeDocumentoCredito(documento, sNumeroDuplic, sAcao, true);
}

// Takes the number of one instalment but counts over the whole sale it belongs to: the first query
// finds the sale's key, the second counts with that key.
int Conta_Parcelas_Natureza_Venda(const QString& sNatureza, const QString& sNumeroDuplic)
{
    // Numbers without "NP" or "CN", compared case-sensitively, give 0 without touching the
    // database.
    if (!sNumeroDuplic.contains(QStringLiteral("NP")) && !sNumeroDuplic.contains(QStringLiteral("CN")))
        return 0;
    const QVariant chave = Consulta_Valor_SQL(
        QStringLiteral("select CHAVE_TABELA_VENDA from DUP_REC where NUMERO_DUPLIC = ?"), { sNumeroDuplic });
    // A number that is not found gives a null key, which is bound as 0, so that the comparison
    // gets a number.
    const QVariant total = Consulta_Valor_SQL(
        QStringLiteral("select count(*) from dup_rec r, ven_plano v, planos_pg p where p.natureza = ? "
                       "and v.CHAVE_TABELA = r.CHAVE_TABELA_VENDA and p.codigo_plano = v.codigo_plano "
                       "and r.CHAVE_TABELA_VENDA = ?"),
        { sNatureza, chave.isNull() ? QVariant(0) : chave });
    return total.toInt();
}

} // namespace pellurix
